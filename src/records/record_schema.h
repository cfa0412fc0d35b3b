#pragma once
// The records schema, the same on both engines, by version; each step migrates from the one
// before it.
#include <QString>
#include <QStringList>

namespace korvex {

enum class StoreEngine;

inline constexpr int kRecordSchemaVersion = 1;

// The statements that take a store from version `version - 1` to `version`; the SQLite journal
// also gets its own bookkeeping tables.
QStringList SchemaStep(StoreEngine engine, int version);

}  // namespace korvex
