#pragma once
// The tamper evidence of a record: SHA-256 over every field but the hash itself, prev_hash
// included, so a changed field breaks the record's hash and a removed record breaks the link
// from the one after it.
#include <string>

#include "common/production_record.h"

namespace korvex {

// Lowercase hex, 64 characters.
std::string RecordHash(const ProductionRecord& record);

}  // namespace korvex
