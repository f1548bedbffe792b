/*
 * Steps over the wanted number of characters by decoding them one after another, then copies the
 * bytes passed over.
 */
#include "dialogs/dialog_text.h"

#include "util/text.h"

namespace fenrik {

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < count && position < text.size(); ++i) DecodeUtf8(text, position);
  return std::string(text.substr(0, position));
}

}  // namespace fenrik
