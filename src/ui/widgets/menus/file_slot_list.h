// The save and load screens' list of file slots and their file-type choice. The list shows the stored files of the
// types the screen lists, with a new-file row first in the selected type while a new file may be made there, and
// starts saves, loads and removals through the save and load flow; it rebuilds itself when each of them ends, and
// keeps the widget's status line in step with the flow's current operation. A load asks first, in a popup that
// outlives the screen it came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "ui/saves/save_load_state.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// One row: a stored file, or the new-file row whose index equals its type's entry count.
struct FileSlot {
    FileType type = FileType::Career;
    int32_t index = 0;
};

/// The seven values of a row as its native answers them; `team` and `number` are -1 when unset.
struct FileSlotRow {
    int32_t number = -1;
    std::string lines[3];
    int32_t team = -1;
};

/// What the screen of a slot list is for: the load screen's list (instance kind "Load") never offers a new file.
enum class FileSlotPurpose : uint8_t { Save, Load };
inline constexpr std::string_view kLoadSlotListKind = "Load";

class FileSlotListController final : public WidgetController,
                                     public UiMovieTarget,
                                     public UiFrameListener,
                                     public SaveLoadListener {
public:
    FileSlotListController(ControllerKind kind, std::string path, FileSlotPurpose purpose = FileSlotPurpose::Save);
    ~FileSlotListController() override;

    /// Clears the list and starts listing every file; the per-type permissions, for types 0 to 2.
    [[nodiscard]] std::vector<bool> Init();
    void Rebuild();
    [[nodiscard]] const std::vector<FileSlot>& Slots() const { return slots_; }
    [[nodiscard]] FileSlotRow Row(int32_t slot) const;
    void SavePressed(int32_t slot);
    void LoadPressed(int32_t slot);
    void DeletePressed(int32_t slot);
    /// The status line's text for the flow's state and current operation.
    [[nodiscard]] static std::string StatusText();

    bool WantsUpdate() override;
    void Update() override;

    void ListingFinished(int32_t code, int32_t detail) override;
    void WriteFinished(int32_t code, int32_t detail) override;
    void RemoveFinished(int32_t code, int32_t detail) override;
    void StorageNotice(int32_t code) override;

private:
    void CallWidget(const char* function) const;
    void ListAgain();
    void AfterChange(int32_t code);
    [[nodiscard]] const FileEntry* StoredEntry(const FileSlot& slot) const;

    std::vector<FileSlot> slots_;
    int32_t lastOperation_ = -1;
    FileSlotPurpose purpose_ = FileSlotPurpose::Save;
};

/// The handler of a file slot list or file type select native; null for any other.
[[nodiscard]] kiv::KivHostFunction FileSlotNative(WidgetClass widgetClass, std::string_view native);

/// The screens that list the files: the save screen, and the load screen, to which a declined load returns.
inline constexpr int32_t kFileSlotScreen = 71;
inline constexpr int32_t kLoadSlotScreen = 72;

}  // namespace ui
