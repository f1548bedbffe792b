/*
 * Checks how number fields in dialogs turn typed text into integers, first through the parsing and
 * message functions alone and then through a whole dialog. The dialog tests script what the user
 * types, bind two 16-bit variables to edit fields with ranges, and look at the result, the message
 * boxes and the variables afterwards. A rejected field must leave the variables alone and the
 * dialog open, so a script that stops there ends with a false result.
 */
#include "dialogs/integer_field.h"

#include <gtest/gtest.h>

#include "dialogs/binding_dialog.h"
#include "dialogs/dialog_test_support.h"

namespace fenrik {
namespace {

using testing::DialogBench;
using testing::Item;

// Leading blanks and tabs are skipped and leading zeros do not matter. A number that is too large
// still parses, but comes back capped: 99999999999 gives 4294967296, which lies outside any 16-bit
// range and so can still be refused by the range check.
TEST(ParseFieldIntegerTest, AcceptsWholeDecimalNumbers) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"0", 0},     {"-0", 0},  {"007", 7},       {"  12", 12},
      {"-31", -31}, {"\t5", 5}, {"32767", 32767}, {"99999999999", std::int64_t{1} << 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFieldInteger(c.text), c.value);
  }
}

// The result is nullopt rather than 0, so a caller can tell bad text from a typed zero. Blanks are
// accepted only in front of the number, which is why "  12" parses and "7 " does not.
TEST(ParseFieldIntegerTest, RejectsEverythingElse) {
  const char* bad[] = {
      "",     // no digit
      " ",    // blanks only
      "-",    // a sign without digits
      "7a",   // a letter after the digits
      "7.5",  // a decimal point
      "7 ",   // a trailing blank
      "- 7",  // a blank after the sign
      "+7",   // only a minus sign is allowed
      "--7",  // two signs
      "1e3",  // no exponents
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseFieldInteger(text), std::nullopt);
  }
}

// The quoted text is cut after nine characters, while the limits are printed in full. In UTF-8
// each ä takes two bytes, so a cut after nine bytes would split the fifth one; nine whole
// characters are 18 bytes.
TEST(InvalidInputMessageTest, QuotesNineCharactersAndTheRange) {
  EXPECT_EQ(InvalidInputMessage("45", 1, 31),
            "Unzulässige Eingabe: 45\r\nMinimum: 1\r\nMaximum: 31");
  EXPECT_EQ(InvalidInputMessage("1234567890", -10, 0),
            "Unzulässige Eingabe: 123456789\r\nMinimum: -10\r\nMaximum: 0");
  EXPECT_EQ(InvalidInputMessage("ääääääääää", 0, 9),  // characters, not bytes
            "Unzulässige Eingabe: äääääääää\r\nMinimum: 0\r\nMaximum: 9");
}

enum : int { kDay = 100, kYear = 101 };

DialogTemplate DateProbe() {
  return {"Datum",
          "Datum",
          {0, 0, 100, 60},
          {Item(kDay, DialogItemKind::Edit, kStyleTabStop), Item(kYear, DialogItemKind::Edit),
           Item(kIdOk, DialogItemKind::PushButton, kStyleDefault),
           Item(kIdCancel, DialogItemKind::PushButton)}};
}

class IntegerValidationTest : public ::testing::Test {
 protected:
  // Queues the script, then binds both fields and runs the dialog. The return value is true only
  // when OK was accepted. The variables belong to the fixture, so a value stored by one call is
  // still there at the next.
  bool Run(std::vector<DialogAction> script) {
    bench.windows.queueDialog("Datum", std::move(script));
    BindingDialog dialog(bench.context, "Datum");
    dialog.AddIntegerField(kDay, day, 1, 31);
    dialog.AddIntegerField(kYear, year, 1980, 2107);
    return dialog.Run();
  }
  // Refers to the latest run and is dereferenced unchecked, so Run has to come first.
  const DialogRecord& Record() { return *bench.windows.lastDialog("Datum"); }

  DialogBench bench{DateProbe()};
  std::int16_t day = 12;
  std::int16_t year = 1994;
};

TEST_F(IntegerValidationTest, InvalidFieldIsReportedFocusedAndKeepsTheDialogOpen) {
  EXPECT_FALSE(Run({DialogAction::Type(kDay, "45"), DialogAction::Ok()}));
  ASSERT_EQ(bench.windows.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = bench.windows.messageBoxes()[0];
  EXPECT_EQ(box.text, "Unzulässige Eingabe: 45\r\nMinimum: 1\r\nMaximum: 31");
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.icon, MessageIcon::Stop);
  EXPECT_EQ(box.owner, Record().handle);
  // The last action was OK, so this view shows the dialog just after the refusal: the focus is
  // back in the bad field with its text selected, ready to be overtyped.
  const DialogView& afterOk = Record().afterAction.back();
  EXPECT_EQ(afterOk.focusId, kDay);
  EXPECT_TRUE(afterOk.focusTextSelected);
  EXPECT_TRUE(Record().scriptRanOut);  // OK did not end it
  EXPECT_EQ(day, 12);
  EXPECT_EQ(year, 1994);
}

// Validation stops at the first bad field. The first OK reports only the day, although 1979 is
// already wrong too; once the day is 3, the second OK reports the year. The third OK succeeds, as
// 2107 is the inclusive upper limit.
TEST_F(IntegerValidationTest, SecondInvalidFieldIsReportedOnlyAfterTheFirstIsCorrected) {
  ASSERT_TRUE(Run({DialogAction::Type(kDay, "x"), DialogAction::Type(kYear, "1979"),
                   DialogAction::Ok(), DialogAction::Type(kDay, "3"), DialogAction::Ok(),
                   DialogAction::Type(kYear, "2107"), DialogAction::Ok()}));
  const auto& boxes = bench.windows.messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Unzulässige Eingabe: x\r\nMinimum: 1\r\nMaximum: 31");
  EXPECT_EQ(boxes[1].text, "Unzulässige Eingabe: 1979\r\nMinimum: 1980\r\nMaximum: 2107");
  // Actions count from 0, so index 4 is the second OK, the one that found the bad year.
  EXPECT_EQ(Record().afterAction[4].focusId, kYear);
  EXPECT_EQ(day, 3);
  EXPECT_EQ(year, 2107);
}

// Text that parses can still fail the range: "-0" is 0, below the minimum of 1. "65537" must be
// checked before it is narrowed to 16 bits, where it would wrap to 1 and pass as a valid day.
TEST_F(IntegerValidationTest, FieldTextsAsTheUserTypesThem) {
  struct Case {
    const char* text;
    bool valid;
    std::int16_t day;
  } cases[] = {
      {"007", true, 7}, {" 31", true, 31},    {"1", true, 1},     {"-0", false, 12},
      {"", false, 12},  {"7a", false, 12},    {"7.5", false, 12}, {"32", false, 12},
      {"0", false, 12}, {"65537", false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An earlier valid row has stored its value here, so the rows that expect 12 need it put back.
    day = 12;
    EXPECT_EQ(Run({DialogAction::Type(kDay, c.text), DialogAction::Ok()}), c.valid);
    EXPECT_EQ(day, c.day);
  }
}

// Builds its own dialog instead of calling Run, because the day range 1 to 31 would refuse zero.
// The year field stays unbound and is not validated.
TEST_F(IntegerValidationTest, MinusZeroIsZeroWhereTheRangeAllowsIt) {
  std::int16_t offset = 5;
  bench.windows.queueDialog("Datum", {DialogAction::Type(kDay, "-0"), DialogAction::Ok()});
  BindingDialog dialog(bench.context, "Datum");
  dialog.AddIntegerField(kDay, offset, -10, 10);
  ASSERT_TRUE(dialog.Run());
  EXPECT_EQ(offset, 0);
}

}  // namespace
}  // namespace fenrik
