// kit_texttable.cpp -- the text table writer and the parser of its readable source.
//
// Source: "[Section]" opens a section; "KEY = text" adds a key to it. The table stores the
// sections in source order; entry numbers count the keys from 0 in that order.
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "tools/datakit/kit.h"

namespace {

// Carriage return is stripped only at the end, which lets CR LF sources parse like LF ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Fails on an unknown escape or a lone backslash at the end, and then leaves out partly filled.
// One outer pair of quotes is dropped first, so quoted text can keep spaces at its ends.
bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  if (in.size() >= 2 && in.front() == '"' && in.back() == '"') in = in.substr(1, in.size() - 2);
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

// Appends to out without clearing it; after a failure, out still holds what was parsed before the
// bad line.
bool kit_ParseTextSource(std::string_view source, std::vector<KIT_TEXT_SECTION>& out,
                         std::string& error) {
  int line_number = 0;
  while (!source.empty()) {
    const size_t end = source.find('\n');
    std::string_view line = Trim(source.substr(0, end));
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    ++line_number;
    // Only a line that starts with // is skipped; after a key, // is part of the text.
    if (line.empty() || line.starts_with("//")) continue;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        error = where + "bad section line";
        return false;
      }
      out.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    // The first '=' splits the line, so "A = b=c" gives key A with text "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || out.empty()) {
      error = where + (out.empty() ? "key before the first section" : "no '=' in the line");
      return false;
    }
    KIT_TEXT_KEY key;
    key.key = std::string(Trim(line.substr(0, eq)));
    if (key.key.empty() || !Unescape(Trim(line.substr(eq + 1)), key.text)) {
      error = where + "bad key or text";
      return false;
    }
    // Keys are compared without case and only within the current section, so another section may
    // reuse a key.
    for (const KIT_TEXT_KEY& k : out.back().keys) {
      if (str_EqualNoCase(k.key.c_str(), key.key.c_str())) {
        error = where + "key " + key.key + " twice in section " + out.back().name;
        return false;
      }
    }
    out.back().keys.push_back(std::move(key));
  }
  return true;
}

std::vector<uint8_t> kit_BuildTextTable(std::span<const KIT_TEXT_SECTION> sections) {
  uint32_t count = 0;
  for (const KIT_TEXT_SECTION& s : sections) count += static_cast<uint32_t>(s.keys.size());

  KIT_BYTES out;
  out.U32(0);
  out.U32(0);  // directory offset, set below
  out.U32(0);
  out.U32(count);
  // Entries are reserved as zeros, because each text offset is known only once the texts before it
  // are written.
  out.Zeros(size_t{count} * TEXT_TABLE_ENTRY_SIZE);
  const size_t strings = out.data.size();
  size_t entry = 0;
  for (const KIT_TEXT_SECTION& s : sections) {
    for (const KIT_TEXT_KEY& k : s.keys) {
      const size_t at = TEXT_TABLE_HEADER_SIZE + entry * TEXT_TABLE_ENTRY_SIZE;
      // Offsets count from the first text: with "Hi" and "Yes" they are 0 and 3, as the zero byte
      // counts too.
      out.Put32(at, static_cast<uint32_t>(out.data.size() - strings));
      out.Put16(at + 8, static_cast<uint32_t>(entry));
      out.data.insert(out.data.end(), k.text.begin(), k.text.end());
      out.U8(0);
      ++entry;
    }
  }
  const size_t directory = out.data.size();
  out.Put32(4, static_cast<uint32_t>(directory));
  out.U32(static_cast<uint32_t>(sections.size()));
  out.Zeros(sections.size() * 8);
  // Names get no offset in the records, so they must stay in record order.
  for (const KIT_TEXT_SECTION& s : sections) {
    out.data.insert(out.data.end(), s.name.begin(), s.name.end());
    out.U8(0);
  }
  for (size_t i = 0; i < sections.size(); ++i) {
    const size_t record = directory + 4 + i * 8;
    // Key lists are located from the first record, just after the section count. For sections "A"
    // and "B" the first list is at 20: 16 bytes of records plus 4 of names.
    out.Put32(record, static_cast<uint32_t>(out.data.size() - (directory + 4)));
    out.Put32(record + 4, static_cast<uint32_t>(sections[i].keys.size()));
    for (const KIT_TEXT_KEY& k : sections[i].keys) {
      out.data.insert(out.data.end(), k.key.begin(), k.key.end());
      out.U8(0);
    }
  }
  return out.data;
}
