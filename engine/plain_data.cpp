#include "plain_data.hpp"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace plain_data {

namespace {

void require_plain(const Value& v, Bytes binary, int depth) {
  if (depth > 64) throw FormatError("stored data nests too deeply");
  switch (v.type()) {
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::string:
      return;
    case Value::value_t::binary:
      if (binary == Bytes::allowed) return;
      throw FormatError("stored data holds bytes where none are allowed");
    case Value::value_t::array:
      for (const auto& item : v) require_plain(item, binary, depth + 1);
      return;
    case Value::value_t::object:
      for (const auto& item : v) require_plain(item, binary, depth + 1);
      return;
    default:
      throw FormatError("stored data holds something other than plain data");
  }
}

}  // namespace

std::string serialise(const Value& value) {
  std::vector<std::uint8_t> out = Value::to_cbor(value);
  return std::string(out.begin(), out.end());
}

Value deserialise(std::string_view bytes, Bytes binary) {
  Value v;
  try {
    // Strict: the whole input must be exactly one object. Tags are refused.
    v = Value::from_cbor(bytes.begin(), bytes.end(), true, true,
                         Value::cbor_tag_handler_t::error);
  } catch (const Value::exception& e) {
    throw FormatError(std::string("stored data is damaged: ") + e.what());
  }
  if (v.is_discarded()) throw FormatError("stored data is damaged");
  require_plain(v, binary, 0);
  return v;
}

std::string deflate(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
  if (rc != Z_OK) throw FormatError("compression failed");
  out.resize(size);
  return out;
}

std::string inflate(std::string_view bytes) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw FormatError("zlib is not available");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = ::inflate(&zs, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - zs.avail_out);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // ran out of input
  }
  uInt left = zs.avail_in;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw FormatError("not one complete zlib stream");
  if (left != 0) throw FormatError("bytes after the end of the zlib stream");
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(EIO, std::generic_category(), path);
  return bytes;
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::system_error(errno ? errno : EACCES, std::generic_category(), temp);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      throw std::system_error(EIO, std::generic_category(), temp);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw std::system_error(ec, path);
  }
}

}  // namespace plain_data
