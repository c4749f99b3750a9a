#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace stackmate::test {

// Runs `fn` in a child process whose files may not grow beyond `maxFileBytes` (writes past it
// fail, as on a full disk) and returns what `fn` returned there. Works as root too, where
// read-only folders do not stop a write. False also when the child could not run.
std::optional<bool> RunWithFileSizeLimit(size_t maxFileBytes, const std::function<bool()>& fn);

}  // namespace stackmate::test
