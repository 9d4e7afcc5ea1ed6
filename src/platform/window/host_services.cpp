#include "platform/window/host_services.h"

namespace platform {

void StartKeyBlocker() {}

void SendKeyBlocker(bool /*windowed*/) {}

void StopKeyBlocker() {}

void SaveAccessibilityKeys() {}

void RestoreAccessibilityKeys() {}

void RegisterAutomationInterface() {}

}  // namespace platform
