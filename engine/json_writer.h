#pragma once
// A small streaming JSON writer for the state dump and the analytics log: keys come out in the
// order they are written, numbers in their shortest exact form.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  /// The key of the next value inside an object.
  JsonWriter& key(std::string_view k);

  JsonWriter& value(std::string_view s);
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
  JsonWriter& value(long long i);
  JsonWriter& value(int i) { return value(static_cast<long long>(i)); }
  JsonWriter& value(long i) { return value(static_cast<long long>(i)); }
  JsonWriter& value(double d);
  JsonWriter& value(float f) { return value(static_cast<double>(f)); }
  JsonWriter& value(bool b);
  JsonWriter& null();

  /// The text so far; complete once every object and array is closed.
  const std::string& str() const { return out_; }

  static std::string quote(std::string_view s);

 private:
  void separate();
  void newline();
  std::string out_;
  std::vector<bool> first_;  ///< one per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace eng
