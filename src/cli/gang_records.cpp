#include "cli/gang_records.h"

namespace korvex::cli {

std::string ReadLastGangRun(RecordStore& store, std::vector<ProductionRecord>& run) {
  std::string gangId;
  std::string error = store.ForEach(
      {},
      [&](const ProductionRecord& r) {
        gangId = r.gang_id;
        return gangId.empty();
      },
      true);
  if (!error.empty() || gangId.empty()) return error;
  return store.ForEach({.gang = gangId}, [&](const ProductionRecord& r) {
    run.push_back(r);
    return true;
  });
}

}  // namespace korvex::cli
