// The quick JSON reader against nlohmann's parser: wherever it gives a document, the
// same one, down to the kind of number; and ParseJsonText, which tries it first, still
// accepts and refuses exactly what nlohmann's parser does.
#include "engine/core/json_quick_parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json_file.h"

namespace nf {
namespace {

// The quick reader gives nothing or nlohmann's document, and ParseJsonText agrees with
// nlohmann on whether the text parses and on what to.
void ExpectAgreement(const std::string& text) {
  SCOPED_TRACE("text: " + text);
  // With exceptions off, nlohmann returns a discarded value for bad text, which can then be
  // compared as a yes or no.
  const nlohmann::json reference = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // No result is acceptable here, even for valid JSON: the quick reader may decline a text, but it
  // may not accept a bad one or read a good one differently.
  if (std::optional<nlohmann::json> quick = ParseJsonQuickly(text)) {
    ASSERT_FALSE(reference.is_discarded()) << "the quick reader took what nlohmann refuses";
    EXPECT_TRUE(SameJsonDocument(*quick, reference)) << quick->dump() << " vs " << reference.dump();
  }
  Result<nlohmann::json> parsed = ParseJsonText(text, "test.json");
  // Fatal, but it leaves only this function. A caller that wants to stop has to ask
  // HasFatalFailure.
  ASSERT_EQ(parsed.ok(), !reference.is_discarded());
  if (parsed.ok()) {
    EXPECT_TRUE(SameJsonDocument(*parsed, reference));
  }
}

TEST(JsonQuickParse, SameDocumentKeepsKindsOfNumbersAndSignsOfZeroApart) {
  using nlohmann::json;
  EXPECT_TRUE(SameJsonDocument(json::parse(R"({"a": [1, -1, 0.5]})"), json::parse(R"({"a":[1,-1,0.5]})")));
  // nlohmann's own == converts between kinds of numbers, so it takes 1 and 1.0 as equal, and 0.0
  // and -0.0 too. These cases require SameJsonDocument to be stricter, and the other tests rely on
  // that.
  EXPECT_FALSE(SameJsonDocument(json(std::uint64_t{1}), json(std::int64_t{1})));
  EXPECT_FALSE(SameJsonDocument(json(std::uint64_t{1}), json(1.0)));
  EXPECT_FALSE(SameJsonDocument(json(0.0), json(-0.0)));
  EXPECT_FALSE(SameJsonDocument(json::parse(R"({"a": 1})"), json::parse(R"({"b": 1})")));
  EXPECT_FALSE(SameJsonDocument(json::parse("[1, [2]]"), json::parse("[1, [3]]")));
}

TEST(JsonQuickParse, ReadsEveryShippedDataFileAsNlohmannDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(NIGHTFORT_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    // Binary mode hands over the bytes unchanged, without translating line ends on platforms that
    // do so.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    std::optional<nlohmann::json> quick = ParseJsonQuickly(text.str());
    // Stricter than ExpectAgreement: for the shipped files the quick reader may not decline, so
    // none of them falls back to the slower parser.
    ASSERT_TRUE(quick.has_value()) << "left to nlohmann";
    EXPECT_TRUE(SameJsonDocument(*quick, nlohmann::json::parse(text.str())));
    ++files;
  }
  // Fails when the asset directory holds no JSON, where the loop alone would pass.
  EXPECT_GT(files, 0);
}

TEST(JsonQuickParse, AgreesWithNlohmannOnTheEdgesOfTheGrammar) {
  // The texts carry no verdict, since nlohmann decides what is valid. 18446744073709551615 is the
  // largest unsigned 64-bit value, and one more no longer fits an integer. The bad UTF-8 includes
  // an overlong form, a surrogate, a code point past U+10FFFF and cut sequences. The text with a
  // NUL inside gives its length of 12, because a plain C string would end at the NUL.
  const std::vector<std::string> texts = {
      // numbers: kinds, signs, the 64-bit edges, forms JSON refuses, overflow
      "0", "-0", "-0.0", "0.0", "1.5", "-1e-3", "1E5", "2e+2", "1.25e-2", "18446744073709551615",
      "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "9223372036854775808", "01", "-01",
      "1.", ".5", "-", "+1", "1e", "1e+", "1e400", "-1e400", "1e-400", "4.9e-324", "0.1", "123456789012345678901234",
      "[1,-2,3.0]",
      // strings: escapes, \u (nlohmann's), control characters, UTF-8 good and bad
      R"("plain")", R"("a\"b\\c\/d\be\ff\ng\rh\ti")", R"("\u0041\u00e9")", R"("\ud834\udd1e")", R"("\ud834")",
      R"("\x")", "\"tab\there\"", "\"line\nbreak\"", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E\"", "\"\xC0\x80\"",
      "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\x80\"", "\"\xE2\x82\"", "\"\xF5\x80\x80\x80\"", "\"unterminated",
      std::string("\"nul\0inside\"", 12),
      // structure: nesting, empties, repeated keys, separators, whitespace, what trails
      "{}", "[]", "{ }", "[ ]", R"({"a":1,"a":2})", R"({"b":[1,{"a":null}],"a":true})", R"({"a":1,})", "[1,]",
      "[1 2]", R"({"a" 1})", R"({a:1})", "{\"a\":1}\n\t\r ", " \n[true,false,null]", "[true] x", "truex", "nul", "",
      "   ", "\xEF\xBB\xBF{}", "// comment\n{}", "[[[[[[[[[[]]]]]]]]]]", "\"\"", R"({"":""})"};
  for (const std::string& text : texts) ExpectAgreement(text);
}

TEST(JsonQuickParse, LeavesWhatNestsTooDeepToTheDepthCheck) {
  // Gives as many opening brackets as closing ones, so nested(3) is "[[[]]]".
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit itself is still accepted and one level more is declined. The 100000 levels check
  // that the reader gives up early instead of recursing until the stack runs out.
  EXPECT_TRUE(ParseJsonQuickly(nested(kMaxJsonDepth)).has_value());
  EXPECT_FALSE(ParseJsonQuickly(nested(kMaxJsonDepth + 1)).has_value());
  EXPECT_FALSE(ParseJsonQuickly(nested(100000)).has_value());
}

TEST(JsonQuickParse, AgreesWithNlohmannOnDamagedDocuments) {
  const std::string document =
      R"({"name": "Wolf \"alpha\"", "position": [1.5, -0.25, 3e2], "count": 18446744073709551615,)"
      R"( "offset": -42, "flags": [true, false, null], "children": [{"name": "Tail", "scale": 0.5}],)"
      " \"text\": \"caf\xC3\xA9\"}";
  // The undamaged document comes first, so that a disagreement on it is not mistaken for an effect
  // of the edits.
  ExpectAgreement(document);
  // Mostly characters that mean something to the grammar, plus a newline and bytes of multi-byte
  // UTF-8, so that edits tend to land near valid JSON and also break encodings.
  const std::string alphabet = "{}[]\":,.-+eE0123456789tfnul \\/\n\x80\xC3\xA9";
  // The standard fixes this generator's output, so the constant seed gives the same 3000 texts on
  // each run and a failure can be repeated.
  std::mt19937 random(17);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text = document;
    const int edits = 1 + static_cast<int>(random() % 3);
    // Deletions can shorten the text, and an empty one would make the modulo below divide by zero.
    for (int edit = 0; edit < edits && !text.empty(); ++edit) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      // Overwrites, inserts or deletes one byte, each about a third of the time. Bytes rather than
      // characters are edited, so the two-byte letter at the end can be split.
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        default:
          text.erase(at, 1);
          break;
      }
    }
    ExpectAgreement(text);
    // Stops at the first fatal disagreement instead of reporting the same fault for many of the
    // remaining texts.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace nf
