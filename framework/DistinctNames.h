#pragma once
// A content check for levels whose drops match by name: two templates of one list must never share a
// name, or a second shape would be taken for the wanted one.

#include <string>

#include "List.h"
#include "Ref.h"
#include "Registry.h"

namespace lh {

// Fails at the first entry whose name an earlier entry already bears.
void RequireDistinctNames(ContentCheck& check, const List<ObjectRef>& list, const std::string& field);

}  // namespace lh
