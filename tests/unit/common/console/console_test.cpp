#include <gtest/gtest.h>

#include <vector>

#include "console_failure.h"
#include "console_fixture.h"
#include "console_report.h"
#include "windows_error_codes.h"

namespace {

// Copies by length, not up to a zero, so a line of x, a zero byte and y comes back as three bytes.
std::string ReadText() {
  const Line line = ReadLine();
  return std::string(line.text, line.length);
}

// Reads all the lines within a single run, so that an ended input or an LF still to be skipped
// carries over from one line to the next.
std::vector<std::string> ReadLines(const std::string& input, int count) {
  std::vector<std::string> lines;
  RunWithInput(input, [&] {
    for (int i = 0; i < count; ++i) lines.push_back(ReadText());
  });
  return lines;
}

// The number of expected lines is also the number of reads made, so the empty strings at the end
// of a row check what reading past the end gives.
struct LineCase {
  std::string input;
  std::vector<std::string> lines;
};

TEST(ReadLine, SplitsAtCarriageReturnsOnly) {
  // The row with a zero byte gives its lengths, 5 for the input and 3 for the line, because a
  // string made from the bare literal would stop at the zero.
  const LineCase cases[] = {
      {"abc\r\n", {"abc", ""}},
      {"\r\n\r\nx\r\n", {"", "", "x"}},
      {std::string("ab\nc\r\n"), {"ab\nc", ""}},  // a lone LF is part of the line
      {"a\rb\r\n", {"a", "b", ""}},               // a CR without LF still ends the line
      {"a\r\n\nb\r\n", {"a", "\nb", ""}},         // only one LF belongs to the line end
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
      {"xy\x1az\r\nmore\r\n", {"xy", "", ""}},  // Ctrl+Z ends the input for good
      {"tail", {"tail", "", ""}},               // the end of the input ends the line
      {"", {"", ""}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ReadLines(c.input, static_cast<int>(c.lines.size())), c.lines) << "input: " << c.input;
  }
}

TEST(ReadLine, JoinsLinesAcrossReadsOfAnySize) {
  // At 1000 characters the line is longer than the largest chunk, 128, and has to be put together
  // from at least eight reads.
  const std::string longLine(1000, 'q');
  for (const std::uint32_t chunk : {1u, 2u, 7u, 128u}) {
    fake_console::Script script;
    // With chunks of one byte each CR and its LF arrive in different reads. The last CR has no LF
    // after it at all, and the fourth line is then empty.
    script.input = "ab\r\n" + longLine + "\r\ncd\r";
    script.readChunk = chunk;
    std::vector<std::string> lines;
    RunWithConsole(script, [&] {
      for (int i = 0; i < 4; ++i) lines.push_back(ReadText());
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", longLine, "cd", ""})) << "chunk " << chunk;
  }
}

// Off Windows a LF that no CR comes before is the line end CR LF; read in
// chunks of every size, so that a CR and its LF fall into different reads.
TEST(ReadLine, LinuxSeamReadsALoneLineFeedAsALineEnd) {
  // In "a\r\r\nb" the first CR ends "a", the second CR with its LF ends an empty line, and the end
  // of the input ends "b".
  const LineCase cases[] = {
      {"abc\n", {"abc", ""}},
      {"abc\r\n", {"abc", ""}},
      {"\n\nx\n", {"", "", "x"}},
      {"a\r\n\nb\n", {"a", "", "b"}},  // the LF after a CR belongs to it, the next one ends a line
      {"a\rb\n", {"a", "b", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\nx", {"", "x"}},  // a LF as the very first byte
      {"ab\n\x1a\ncd\n", {"ab", "", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3), ""}},
  };
  for (const LineCase& c : cases) {
    for (const std::uint32_t chunk : {1u, 2u, 3u, 128u}) {
      fake_console::Script script;
      script.input = c.input;
      script.readChunk = chunk;
      // Without this setting a lone LF stays in the line, as SplitsAtCarriageReturnsOnly expects
      // of "ab\nc".
      script.linuxLineEnds = true;
      std::vector<std::string> lines;
      RunWithConsole(script, [&] {
        for (std::size_t i = 0; i < c.lines.size(); ++i) lines.push_back(ReadText());
      });
      EXPECT_EQ(lines, c.lines) << "input: " << c.input << ", chunk " << chunk;
    }
  }
}

TEST(ReadLine, StopsReadingOnceTheInputHasEnded) {
  RunWithInput("", [] {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadText(), "");
  });
  // Five lines are asked for but only one read is made: the end of the input has to be remembered,
  // or each later line would read again.
  EXPECT_EQ(fake_console::Seen().reads, 1);
}

TEST(ReadLine, BrokenPipeIsTheEndOfTheInput) {
  fake_console::Script script;
  script.input = "abc";
  script.readError = windows_error::kBrokenPipe;
  std::string line;
  const ConsoleRun run = RunWithConsole(script, [&] { line = ReadText(); });
  // The bytes that came before the error still make a line.
  EXPECT_EQ(line, "abc");
  // The lambda returned by itself here, and -1 is what the run then holds; a failure that ends the
  // program gives 1.
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(run.output, "");
}

TEST(ReadLine, MissingInputHandleIsAConsoleError) {
  fake_console::Script script;
  script.inputHandleError = windows_error::kInvalidHandle;
  script.input = "never read\r\n";
  const ConsoleRun run = RunWithConsole(script, [] { ReadLine(); });
  // The code has no message of its own, so the report shows its number, 6.
  EXPECT_EQ(MaskFailurePlace(run.output), "Exception EInOutError in module prog at XXXXXXXX.\nI/O error 6.\r\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(fake_console::Seen().reads, 0);
}

struct IntegerCase {
  std::string input;
  std::int32_t value;
};

TEST(PromptForInteger, AcceptedAnswers) {
  // Hexadecimal digits give the 32-bit pattern, so $FFFFFFFF is -1. Blank lines are passed over
  // until an answer or the end of the input comes, and the end gives 0. With 31 zeros before 64,
  // the 32nd character is the 6 and the 4 is dropped. The literals with control characters are
  // split so that the digits after them are not taken into the hex escape.
  const IntegerCase cases[] = {
      {"64\r\n", 64},
      {" \t 64\r\n", 64},
      {"+64\r\n", 64},
      {"-1\r\n", -1},
      {"0064\r\n", 64},
      {"64 bits\r\n", 64},
      {"$40\r\n", 64},
      {"x40\r\n", 64},
      {"X40\r\n", 64},
      {"0x40\r\n", 64},
      {"0X40\r\n", 64},
      {"$ff\r\n", 255},
      {"$FFFFFFFF\r\n", -1},
      {"$80000000\r\n", -2147483648},
      {"$0000000040\r\n", 64},
      {"\r\n\r\n  \r\n64\r\n", 64},
      {"9\r\n", 9},  // the last digit of the range
      {"-1999\r\n", -1999},
      {"2147483647\r\n", 2147483647},
      {"-2147483648\r\n", -2147483648},
      {std::string(31, '0') + "64\r\n", 6},  // the number text ends after 32 characters
      {"", 0},
      {" \r\n\r\n", 0},
      {"\x1a"
       "64\r\n",
       0},
      {"64\x1a"
       "9\r\n",
       64},
      {std::string("\0\x01\x1f"
                   "7\r\n",
                   6),
       7},
  };
  for (const IntegerCase& c : cases) {
    // A start value that no row expects shows up a prompt that gave no value, which a start of 0
    // would hide in the rows that expect 0.
    std::int32_t value = 12345;
    const ConsoleRun run = RunWithInput(c.input, [&] { value = PromptForInteger("Q:"); });
    EXPECT_EQ(value, c.value) << "answer: " << c.input;
    // The question appears once, even where several blank lines come before the answer.
    EXPECT_EQ(run.output, "Q:") << "answer: " << c.input;
  }
}

TEST(PromptForInteger, RejectedAnswersEndTheProgram) {
  // The first two are one past either end of the 32-bit range, and $100000000 has nine significant
  // digits. A sign does not go with a hexadecimal prefix, and text may follow the number only
  // after a blank, so "64abc" fails where "64 bits" is accepted.
  for (const char* answer : {"2147483648", "-2147483649", "$100000000", "64abc", "12.5", "1e3", "+-5", "-$10", "-0x10",
                             "$", "0x", "+", "-", "x", "abc", "0x1g", "$-1", "--1", "1+",
                             // The bytes just past the digit ranges.
                             "1/", "1:", "$1/", "$1:", "$1@", "$1G", "$1`", "$1g"}) {
    const ConsoleRun run = RunWithInput(std::string(answer) + "\r\n", [] { PromptForInteger("Q:"); });
    EXPECT_EQ(MaskFailurePlace(run.output),
              "Q:Exception EInOutError in module prog at XXXXXXXX.\nInvalid numeric input.\r\n")
        << "answer: " << answer;
    EXPECT_EQ(run.exitCode, 1) << "answer: " << answer;
  }
}

TEST(PromptForInteger, DiscardsTheRestOfItsLine) {
  std::int32_t value = 0;
  std::string next;
  // The lone LF does not end the line, so everything up to the first CR LF goes with the answer
  // and the next read starts at "next".
  RunWithInput("64 bits\nstill this line\r\nnext\r\n", [&] {
    value = PromptForInteger("Q:");
    next = ReadText();
  });
  EXPECT_EQ(value, 64);
  EXPECT_EQ(next, "next");
}

TEST(Output, BufferedModeWritesWholeBlocksAndTheRestAtTheEnd) {
  const ConsoleRun run = RunWithInput("", [] {
    // Each line is 8 characters and a CR LF, so 300 bytes make two blocks of 128 and leave 44
    // waiting.
    for (int i = 0; i < 30; ++i) WriteLine("abcdefgh");  // 300 bytes
    EXPECT_EQ(fake_console::Seen().writeSizes, (std::vector<std::uint32_t>{128, 128}));
    PromptForLine("question?");
    EXPECT_EQ(fake_console::Seen().writeSizes.size(), 2u);  // reading writes nothing out
  });
  // The 44 waiting bytes and the 9 of the question are the last write of 53, and 300 + 9 gives the
  // 309 in all.
  EXPECT_EQ(fake_console::Seen().writeSizes, (std::vector<std::uint32_t>{128, 128, 53}));
  EXPECT_EQ(run.output.size(), 309u);
}

// Every output path at the edges of the 128-byte buffer: a full buffer is
// written out at once, in either mode, and a buffered one not before.
struct BoundaryCase {
  platform::OutputKind kind;
  std::size_t waiting;  // bytes in the buffer before the operation
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*operation)();
  std::vector<std::uint32_t> writes;  // made by the end of the operation
};

TEST(Output, AFullBufferIsWrittenOutAtOnce) {
  using platform::OutputKind;
  const BoundaryCase cases[] = {
      {OutputKind::kFileOrPipe, 125, [] { EndLine(); }, {}},
      {OutputKind::kFileOrPipe, 126, [] { EndLine(); }, {128}},  // the line end fills it exactly
      {OutputKind::kFileOrPipe, 127, [] { EndLine(); }, {128}},
      {OutputKind::kFileOrPipe, 117, [] { WriteDecimal(-123456789); }, {}},
      {OutputKind::kFileOrPipe, 118, [] { WriteDecimal(-123456789); }, {128}},
      {OutputKind::kFileOrPipe, 0, [] { WriteText(std::string(127, 't')); }, {}},
      {OutputKind::kFileOrPipe, 0, [] { WriteText(std::string(128, 't')); }, {128}},
      {OutputKind::kFileOrPipe, 1, [] { WriteText(std::string(127, 't')); }, {128}},
      {OutputKind::kFileOrPipe, 0, [] { WriteText(std::string(256, 't')); }, {128, 128}},
      {OutputKind::kFileOrPipe, 0, [] { WriteText(std::string(257, 't')); }, {128, 128}},
      {OutputKind::kFileOrPipe, 0, [] { WriteLine(std::string(126, 't')); }, {128}},
      {OutputKind::kCharacterDevice, 0, [] { WriteText(std::string(127, 't')); }, {127}},
      {OutputKind::kCharacterDevice, 0, [] { WriteText(std::string(128, 't')); }, {128}},
      {OutputKind::kCharacterDevice, 0, [] { WriteText(std::string(129, 't')); }, {128, 1}},
      {OutputKind::kCharacterDevice, 0, [] { WriteDecimal(0); }, {1}},
      {OutputKind::kCharacterDevice, 0, [] { EndLine(); }, {2}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const BoundaryCase& c = cases[i];
    fake_console::Script script;
    script.outputKind = c.kind;
    RunWithConsole(script, [&] {
      if (c.waiting > 0) WriteText(std::string(c.waiting, 'w'));
      EXPECT_TRUE(fake_console::Seen().writeSizes.empty()) << "case " << i;
      c.operation();
      EXPECT_EQ(fake_console::Seen().writeSizes, c.writes) << "case " << i;
    });
  }
}

TEST(Output, ImmediateModeWritesEveryOperation) {
  fake_console::Script script;
  script.outputKind = platform::OutputKind::kCharacterDevice;
  script.input = "answer\r\n";
  RunWithConsole(script, [] {
    const Line answer = PromptForLine("Enter IP Address:");
    EXPECT_EQ(std::string(answer.text, answer.length), "answer");
    EXPECT_EQ(fake_console::Seen().output, "Enter IP Address:");
    WriteText("x");
    WriteDecimal(-42);
    EndLine();
  });
  // The 17 bytes of the question, "x", "-42" and the CR LF each go out as a write of their own.
  EXPECT_EQ(fake_console::Seen().writeSizes, (std::vector<std::uint32_t>{17, 1, 3, 2}));
}

// Longer than the buffer, so that a stream taken as open would be written to.
TEST(Output, UnknownHandleKindIsClosedAndFailsWithoutAReport) {
  fake_console::Script script;
  script.outputKind = platform::OutputKind::kUnknown;
  const ConsoleRun run = RunWithConsole(script, [] { WriteLine(std::string(200, 'x')); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(fake_console::Seen().outputClosed);
}

// Every code ends the program, the smallest too.
TEST(Output, FailedWriteEndsTheProgramWithExitCode1) {
  for (const std::uint32_t code : {1u, 5u, 112u}) {
    fake_console::Script script;
    // On a character device the single byte is written at once, so the error strikes inside
    // WriteText; a buffered stream would hold it until the end.
    script.outputKind = platform::OutputKind::kCharacterDevice;
    script.writeError = code;
    bool wentOn = false;
    const ConsoleRun run = RunWithConsole(script, [&] {
      WriteText("x");
      wentOn = true;
    });
    EXPECT_FALSE(wentOn) << code;
    EXPECT_EQ(run.exitCode, 1) << code;
  }
}

TEST(Output, OutputLostAtANormalEndIsNoSuccess) {
  fake_console::Script script;
  script.writeError = windows_error::kBrokenPipe;
  const ConsoleRun run = RunWithConsole(script, [] {
    WriteLine("short");
    EndProgram(0);
  });
  // EndProgram was asked for 0, so the 1 can only come from the failed write.
  EXPECT_EQ(run.exitCode, 1);
}

TEST(Output, EndProgramWritesOutWhatRemains) {
  const ConsoleRun run = RunWithInput("", [] {
    // These 28 bytes do not fill the 128-byte buffer, so they are still waiting when EndProgram is
    // called.
    WriteLine("Error initializing winsock");
    EndProgram(1);
  });
  EXPECT_EQ(run.output, "Error initializing winsock\r\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(ReportFailure, AddsAFullStopOnlyWhereNeeded) {
  const std::pair<std::string, std::string> cases[] = {
      {"Out of memory", "Out of memory.\r\n"},
      {"Already stopped.", "Already stopped.\r\n"},
      {"", "\r\n"},
  };
  for (const auto& [messageText, line2] : cases) {
    const std::string& message = messageText;  // a binding that the lambda may capture
    const ConsoleRun run = RunWithInput("", [&] {
      WriteText("before ");
      ReportFailure("EOutOfMemory", message);
    });
    // Text already waiting comes out ahead of the report. The report's first line ends in a bare
    // LF and its second in CR LF, and an empty message gets no full stop.
    EXPECT_EQ(MaskFailurePlace(run.output), "before Exception EOutOfMemory in module prog at XXXXXXXX.\n" + line2);
    EXPECT_EQ(run.exitCode, 1);
  }
}

TEST(ReportFailure, PlaceIsEightUpperCaseHexDigits) {
  const ConsoleRun run = RunWithInput("", [] { ReportFailure("EKind", "m"); });
  const std::string line1 = run.output.substr(0, run.output.find('\n'));
  // A shorter line would make size() - 9 wrap round to a huge unsigned position, so the test must
  // stop here.
  ASSERT_GE(line1.size(), 9u);
  const std::string place = line1.substr(line1.size() - 9, 8);
  for (const char c : place) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << line1;
  EXPECT_EQ(line1.back(), '.');
}

// Offsets wider than 32 bits keep their low 32 bits.
TEST(ReportFailure, PlaceDigitsOfKnownOffsets) {
  const std::pair<std::uintptr_t, std::string> cases[] = {
      {0, "00000000"},          {0xABCD, "0000ABCD"}, {0xFFFFFFFF, "FFFFFFFF"},
      {0x12345678, "12345678"}, {0x9A0F, "00009A0F"}, {static_cast<std::uintptr_t>(0x100000001ull), "00000001"}};
  for (const auto& [offset, want] : cases) {
    // Exactly eight digits with no terminating zero, hence the explicit length when the string is
    // built.
    char digits[8];
    FormatFailurePlace(offset, digits);
    EXPECT_EQ(std::string(digits, 8), want) << offset;
  }
}

TEST(Output, MissingOutputHandleEndsTheProgramWithNothingWritten) {
  fake_console::Script script;
  script.outputHandleError = windows_error::kInvalidHandle;
  bool wentOn = false;
  // Longer than the buffer, so that a stream taken as open would be written to.
  const ConsoleRun run = RunWithConsole(script, [&] {
    WriteLine(std::string(200, 'x'));
    wentOn = true;
  });
  EXPECT_FALSE(wentOn);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
}

TEST(ReadLine, EveryLineEndsWithAZero) {
  RunWithInput("a much longer first line than the second\r\nab\r\n", [] {
    // The longer line comes first so that, if its storage is used again, an old character would
    // stand where the second line needs its zero.
    ReadLine();
    const Line second = ReadLine();
    EXPECT_EQ(second.length, 2u);
    EXPECT_EQ(second.text[2], '\0');
    // Past the end of the input the text must still point to a zero, so that it can be read as an
    // empty C string.
    const Line none = ReadLine();
    EXPECT_EQ(none.text[0], '\0');
  });
}

}  // namespace
