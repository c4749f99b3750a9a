// The archive's JSON text: separators, escapes and numbers.
#include <gtest/gtest.h>

#include "server/json_writer.h"

namespace stackmate::server {
namespace {

TEST(JsonWriter, WritesNestedValuesWithEscapedText) {
    JsonWriter json;
    json.BeginObject().Key("name").String("Ann \"the\" \\ \n\x01 Ånna");
    // 2.345 is expected back as 2.35, rounded to two decimals, while the integer 1 gets no decimal
    // point.
    json.Key("list").BeginArray().Number(int64_t{1}).Number(2.345).Null().Bool(false).EndArray();
    json.Key("empty").BeginObject().EndObject().EndObject();
    EXPECT_EQ(json.Take(),
              R"({"name":"Ann \"the\" \\ \u000a\u0001 Ånna","list":[1,2.35,null,false],)"
              R"("empty":{}})");
    EXPECT_EQ(JsonError("no such game"), R"({"error":"no such game"})");
}

}  // namespace
}  // namespace stackmate::server
