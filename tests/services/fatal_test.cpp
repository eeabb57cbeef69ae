#include <string>

#include "services/services.h"
#include "services/services_internal.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "tests/services/services_fixture.h"

namespace {

class FatalTest : public ServicesTest {
 protected:
  // The character and attribute at a cell of the colour text screen.
  uint8_t Char(int row, int column) { return Cell(row, column, 0); }
  uint8_t Attr(int row, int column) { return Cell(row, column, 1); }
  std::string Row(int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += static_cast<char>(Char(row, c));
    return text;
  }

 private:
  uint8_t Cell(int row, int column, int byte) {
    return machine().memory().At(pc::kTextSeg, static_cast<uint16_t>(row * 160 + column * 2 + byte));
  }
};

TEST_F(FatalTest, ShowsTheAbortLineAndEndsWithTheCode) {
  Run(test::Aborts(255, "File not found in bank: CONTINUE.4MD"),
      [] { FatalAbort(255, "File not found in bank: CONTINUE.4MD"); });
  const std::string line = "Aborted: (255) File not found in bank: CONTINUE.4MD";
  EXPECT_EQ(Row(2).substr(0, 2), "  ");
  EXPECT_EQ(Row(2).substr(2, line.size()), line);
  for (size_t i = 0; i < line.size(); ++i) EXPECT_EQ(Attr(2, static_cast<int>(2 + i)), 0x0F) << i;
  // The mode set cleared the rest with the normal attribute.
  EXPECT_EQ(Char(2, 2 + static_cast<int>(line.size())), ' ');
  EXPECT_EQ(Attr(2, 2 + static_cast<int>(line.size())), 0x07);
  EXPECT_EQ(Row(0), std::string(80, ' '));
  // The cursor waits at the start of row 5 for whatever prints next.
  auto& mem = machine().memory();
  EXPECT_EQ(mem.At(pc::kBiosDataSeg, pc::kBdaCursor), 0);
  EXPECT_EQ(mem.At(pc::kBiosDataSeg, pc::kBdaCursor + 1), 5);
  EXPECT_EQ(mem.At(pc::kBiosDataSeg, pc::kBdaVideoMode), 3);
}

TEST_F(FatalTest, EmptyMessageKeepsTheBlankAfterTheCode) {
  Run(test::Halts(7), [] { FatalAbort(7, ""); });
  EXPECT_EQ(Row(2).substr(2, 13), "Aborted: (7) ");
  // The blank is written, not left from the clear.
  EXPECT_EQ(Attr(2, 14), 0x0F);
  EXPECT_EQ(Attr(2, 15), 0x07);
}

// Nothing clips at the right margin: the line runs on at column 0 of the
// next row, and it is cut at 255 characters, the last one on row 5.
TEST_F(FatalTest, LongLineWrapsAndIsCutAt255) {
  Run(test::Halts(255), [] {
    std::string message;
    for (int i = 0; i < 300; ++i) message += static_cast<char>('a' + i % 26);
    FatalAbort(255, message);
  });
  std::string line = "Aborted: (255) ";
  for (int i = 0; line.size() < 255; ++i) line += static_cast<char>('a' + i % 26);
  EXPECT_EQ(Row(2).substr(2), line.substr(0, 78));
  EXPECT_EQ(Row(3), line.substr(78, 80));
  EXPECT_EQ(Row(4), line.substr(158, 80));
  EXPECT_EQ(Row(5).substr(0, 17), line.substr(238, 17));
  EXPECT_EQ(Attr(5, 16), 0x0F);
  EXPECT_EQ(Char(5, 17), ' ');
  EXPECT_EQ(Attr(5, 17), 0x07);
}

TEST_F(FatalTest, PokeTextStartsOneColumnRightOfItsColumn) {
  Run(test::Returns(), [] {
    pc::Registers r;
    r.ax = 0x0003;
    pc::Int10(r);
    PokeText(0, 24, "AB");
    PokeText(79, 0, "C");  // one past the row: lands at the start of the next
  });
  EXPECT_EQ(Char(24, 0), ' ');
  EXPECT_EQ(Char(24, 1), 'A');
  EXPECT_EQ(Char(24, 2), 'B');
  EXPECT_EQ(Attr(24, 1), 0x0F);
  EXPECT_EQ(Char(1, 0), 'C');
}

TEST(DecimalStrTest, FormatsSignedValues) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0"},          {3, "3"},       {255, "255"},
               {1000, "1000"},    {-1, "-1"},     {2147483647, "2147483647"},
               {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(DecimalStr(c.value), c.text) << c.value;
}

}  // namespace
