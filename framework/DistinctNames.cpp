/*
 * Compares list entries pairwise by name and reports a repeat through the content check.
 */
#include "DistinctNames.h"

namespace lh {

void RequireDistinctNames(ContentCheck& check, const List<ObjectRef>& list, const std::string& field) {
    // Empty references are skipped, so they never clash; names A, B, A report entry 2 as repeating
    // entry 0.
    for (int i = 0; i < list.Count(); ++i)
        for (int j = 0; j < i; ++j)
            if (list[i] && list[j] && list[i]->Name() == list[j]->Name())
                check.Fail(field + "[" + std::to_string(i) + "]", "a name of its own, not \"" + list[i]->Name() +
                                                                      "\" again (as entry " + std::to_string(j) + ")");
}

}  // namespace lh
