#pragma once

// Registers the binary editor as the factory through which the main window
// ("open as binary", the memory export) and the session loader create
// binary editors. The program calls it once before the window is built.
void registerBinaryEditFactory();
