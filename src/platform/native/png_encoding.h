#pragma once

#include <string>

#include "platform/pictures.h"

namespace stackmate::platform {

// The picture as a PNG file's bytes (through cairo); false with `error` when it cannot be
// encoded.
bool EncodePng(const Picture& picture, std::string& png, std::string& error);

}  // namespace stackmate::platform
