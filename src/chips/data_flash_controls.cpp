#include "chips/data_flash_controls.h"

namespace korvex {

void DataFlashControls(Controls& c, const TargetParams& t) {
  const bool dataFlash = t.dataFlashSize != 0;
  c.TabSheetEep.visible = dataFlash;
  for (MenuItem* item : {&c.SaveDataFlash, &c.LoadDataFlash, &c.DataFlashBLC, &c.DataFlashERS,
                         &c.DataFlashVFY, &c.DataFlashPRG, &c.DataFlashRD1})
    item->enabled = dataFlash;
  SetChecked(c.ChkBoxDFErs, false);
  SetChecked(c.ChkBoxDFPrg, false);
  c.ChkBoxDFErs.enabled = c.ChkBoxDFPrg.enabled = dataFlash;
}

}  // namespace korvex
