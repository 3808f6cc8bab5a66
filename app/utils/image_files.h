// Helpers of the image editors and composers: the image type of a file's first bytes, data
// URIs, file names after the type, SHA-256 of a text, reading a file's bytes, and the error of
// image reading. Pure functions except readFileBytes; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/errors.h"

namespace ui {
class RegExp;
}  // namespace ui

namespace hf {

using ImageBytes = std::vector<std::uint8_t>;

// "image/jpeg", "image/png", "image/gif" or "image/webp" by signature; nullopt otherwise.
std::optional<std::string> detectImageMimeType(const ImageBytes& bytes);
// "data:<type>;base64,<standard base64>".
std::string imageDataUri(const ImageBytes& bytes, std::string_view mimeType);
// The picked name without its extension ("image" when nothing is left) plus the type's
// extension ("" for an unknown type).
std::string imageFileName(std::string_view pickedName, std::string_view mimeType);
// The head of a base64 data URI ("data:...;base64,"), case-insensitive.
const ui::RegExp& base64DataUriHeadPattern();

enum class ImageFileProblem { notAnImage, tooBig, unsupported };

class ImageFileError : public HfError {
 public:
  explicit ImageFileError(ImageFileProblem problem) : problem_(problem) {}
  ImageFileProblem problem() const { return problem_; }
  std::string message() const override;

 private:
  ImageFileProblem problem_;
};

// All bytes of the file at `path`; throws std::runtime_error when it cannot be read.
ImageBytes readFileBytes(const std::string& path);

}  // namespace hf
