/*
 * Turns the type that the filesystem reports for a path into an Ok status or an error text that
 * starts with the path. Both checks query the path themselves and share one switch for whatever
 * exists; they differ in how they treat a path that names nothing.
 */
#include "engine/core/file_kind.h"

#include <system_error>

namespace nf {
namespace {

Status DescribeKind(const std::filesystem::path& path, std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::regular: return Status::Ok();
    case std::filesystem::file_type::directory: return Status::Error(path.string() + ": is a folder, expected a file");
    case std::filesystem::file_type::fifo:
      return Status::Error(path.string() + ": is a FIFO (named pipe), expected a regular file");
    default: return Status::Error(path.string() + ": is not a regular file");
  }
}

}  // namespace

Status CheckRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Tested before ec, because a missing file may set ec too and would then get the generic message
  // below.
  if (status.type() == std::filesystem::file_type::not_found) {
    return Status::Error(path.string() + ": cannot be read (no such file)");
  }
  if (ec) return Status::Error(path.string() + ": cannot be read (" + ec.message() + ")");
  return DescribeKind(path, status.type());
}

Status CheckRegularFileOrAbsent(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Absence is accepted before ec is looked at, since ec may be set for it as well.
  if (status.type() == std::filesystem::file_type::not_found) return Status::Ok();
  if (ec) return Status::Error(path.string() + ": cannot be inspected (" + ec.message() + ")");
  return DescribeKind(path, status.type());
}

}  // namespace nf
