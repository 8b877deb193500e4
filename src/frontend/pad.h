// Placeholder until the controller's meaning moves here: what the overlays read of it.
#pragma once

bool PadInUse();
bool PadAsking();
bool PadPointer(int* x, int* y);
