#pragma once
// Exceptions raised while loading or saving models.
//
// what() is exactly the fixed message text a user sees; Place() says where the fault lies (file
// name, line number or byte offset) and is empty when nothing more precise is known. A front end
// shows the place on a second line below the message.
#include <stdexcept>
#include <string>

class EMeshError : public std::runtime_error {
 public:
  explicit EMeshError(const std::string& message, std::string place = {})
      : std::runtime_error(message), place_(std::move(place)) {}
  const std::string& Place() const { return place_; }
  // Readers that learn the place only while unwinding (the file name, say) fill it in here.
  void SetPlace(std::string place) { place_ = std::move(place); }

 private:
  std::string place_;
};

// The message as a front end shows it: what(), and the place on a second line when there is one.
inline std::string MessageWithPlace(const std::exception& error) {
  const auto* meshError = dynamic_cast<const EMeshError*>(&error);
  if (meshError == nullptr || meshError->Place().empty()) return error.what();
  return std::string(error.what()) + "\n" + meshError->Place();
}

// A file whose extension no registered format claims.
class EInvalidVectorFile : public EMeshError {
 public:
  using EMeshError::EMeshError;
};

// A model file that cannot be opened: "File not found: " and the quoted path when it is absent.
class EFOpenError : public EMeshError {
 public:
  using EMeshError::EMeshError;
};

// A required line, field or table entry lies beyond the end: "List index out of bounds (N)".
class EListError : public EMeshError {
 public:
  explicit EListError(long long index, std::string place = {});
};

// An integer field that is not a decimal integer: "'TEXT' is not a valid integer value".
class EConvertError : public EMeshError {
 public:
  EConvertError(const std::string& text, std::string place);
};
