// The device-selection dialog's working state: the adapter, device, display mode, window or full screen, sample
// count and hardware vertex processing being chosen, the lists each choice shows, and which controls are enabled.
// It starts from the framework's current choice; accepting it stores the choice back only when something changed.
// The framework shows it through its RunDeviceDialog hook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

class D3DApp;

struct DeviceSelection {
    uint32_t adapter = 0;
    uint32_t device = 0;
    uint32_t mode = 0;
    bool windowed = true;
    uint32_t multisample = 0;
    bool hardwareTnl = true;
    friend bool operator==(const DeviceSelection&, const DeviceSelection&) = default;
};

class DeviceDialog {
public:
    /// The selection starts from the framework's current adapter, device and mode; selection-changed is cleared.
    explicit DeviceDialog(D3DApp& app);

    [[nodiscard]] const DeviceSelection& Selection() const { return selection_; }
    [[nodiscard]] std::vector<std::string> AdapterTexts() const;
    [[nodiscard]] std::vector<std::string> DeviceTexts() const;
    /// "W x H x B", 32 bits for the 32-bit formats and 16 for the others.
    [[nodiscard]] std::vector<std::string> ModeTexts() const;
    /// The sample counts (0 and 2 to 16) that the selected device takes for the back buffer of the selection: the
    /// desktop's format in a window, the mode's in full screen.
    [[nodiscard]] std::vector<uint32_t> MultisampleCounts() const;
    /// "none" or "N samples" for each of MultisampleCounts.
    [[nodiscard]] std::vector<std::string> MultisampleTexts() const;
    [[nodiscard]] bool WindowedEnabled() const;
    [[nodiscard]] bool ModeEnabled() const { return !selection_.windowed; }
    [[nodiscard]] bool MultisampleEnabled() const { return MultisampleTexts().size() > 1; }

    /// A new adapter brings its current device with that device's mode and window choice; likewise a new device.
    void ChooseAdapter(uint32_t adapter);
    void ChooseDevice(uint32_t device);
    void ChooseMode(uint32_t mode);
    void SetWindowed(bool windowed);
    /// The entry's count of MultisampleCounts; an entry past the list changes nothing.
    void ChooseMultisample(uint32_t entry);
    /// Stored into the framework at once, as the check box does.
    void SetHardwareTnl(bool allowed);
    /// OK: true when the selection differs and was stored; false when nothing changed (the dialog is cancelled).
    bool Accept();

private:
    /// A count the new choice does not offer falls back to none, as the list's refill does.
    void KeepMultisampleOffered();

    D3DApp& app_;
    DeviceSelection initial_;
    DeviceSelection selection_;
};

}  // namespace render
