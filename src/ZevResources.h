// The program's own resources: its icon, the accelerator table of the desktop, the About box
// and the version block of this build.
#pragma once

#include "platform/win32/WinTypes.h"

class ResourceTable;
class TModule;
struct VersionSpec;

constexpr const char* kZevIconName = "IDI_ZEV_ICON";
constexpr int kZevAccelerators = 1000; // F4 zoom in (291), F5 zoom out (292), Alt+A About (999)
constexpr int kZevCrossCursorId = 1;   // the cross of the graphs (the tide graph)
constexpr int kFirstLampBitmap = 1000; // the five 13 x 13 state lamps, bitmaps 1000 to 1004

// The version block of this build: product name, version, copyright and build note.
VersionSpec ZevVersion();
// The whole table, for the program's module.
ResourceTable ZevResourceTable();
// Installs the table as the program's resources (the module GetModuleHandle(nullptr) gives).
void InstallZevResources();

// The handle a module's resources are loaded with: a null instance (the program, for the
// framework's application object) would ask the window system for its stock pictures.
HINSTANCE ModuleInstance(const TModule* module);
