#pragma once
// The window's data flash entries follow the chosen chip's data flash size.
#include "common/controls.h"
#include "common/target_params.h"

namespace korvex {

// The "Data Flash" view tab and the data flash menu entries shown or enabled only for a chip
// with data flash; the data flash erase and program boxes unchecked, and enabled likewise.
void DataFlashControls(Controls& controls, const TargetParams& params);

}  // namespace korvex
