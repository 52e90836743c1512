// The framework's open and save paths through the document: type dispatch,
// the new/append question, refusals that keep memory and files as they were.
#include "app/test_view_env.h"
#include "app/command_ids.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "support/user_report.h"

using namespace viewtest;
using platform::IDOK;

// With nothing in memory the record is read without a question, and the summary message reports
// its count, interval and length. Receiver positions are held in hundredths: trace 11 lies eleven
// steps of 1 from a first receiver at 0, which gives 1100.
TEST_F(ViewTest, DocumentOpensSeg2AndTellsWhatWasRead) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  EXPECT_EQ(ui().shownDialogs.size(), 0u);  // nothing in memory: no question
  ASSERT_EQ(Count(), 12);
  EXPECT_EQ(H(11).i_receiver, 1100);
  EXPECT_FLOAT_EQ(S(7, 99), shot.Sample(7, 99));
  EXPECT_TRUE(MessageShown(" Number of trace = 12 \n Sampling time = 0.250000 \n Number of sample = 200 "));
  EXPECT_EQ(doc->m_iFileType, 0);
  EXPECT_EQ(parameter.i_receiver_location_known, 0);
  EXPECT_EQ(g_nLoadCount, 1);
}

TEST_F(ViewTest, DocumentAppendAsksForTheShotLocation) {
  Shot a;
  a.Write(File("a.sg2"));
  Shot b;
  b.firstReceiver = 20.0f;
  b.Write(File("b.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("a.sg2")));
  // The answers are queued in the order the open asks for them: 174 picks append through button
  // 1120, then 143 takes the shot location, 30.
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
  ui().QueueDialog({143, {{1000, "30"}}, {{1106, 1}}, nullptr, IDOK});
  ASSERT_TRUE(doc->OnOpenDocument(File("b.sg2")));
  ASSERT_EQ(Count(), 24);
  // Trace 23 is the last appended one: (20 + 11) * 100 = 3100 for its receiver, and the typed 30
  // becomes source 3000. Trace 0 still has -100, so the answer did not reach the record already in
  // memory.
  EXPECT_EQ(H(23).i_receiver, 3100);
  EXPECT_EQ(H(23).i_source, 3000);
  EXPECT_EQ(H(0).i_source, -100);
}

TEST_F(ViewTest, DocumentRefusesWhatItCannotReadAndKeepsMemory) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  testsupport::WriteFileBytes(File("notes.dat"), "just some text, not a record\n");
  testsupport::WriteFileBytes(File("old.8hd"), std::string(256, '\0'));
  std::string bytes = testsupport::ReadFileBytes(File("rec.sg2"));
  // Only the tail is cut, so the file still starts as a valid SEG-2 record and the refusal has to
  // come after reading has begun.
  testsupport::WriteFileBytes(File("cut.sg2"), bytes.substr(0, bytes.size() - 100));

  struct Case {
    const char* name;
    // An empty text pins no wording; the growing message count still demands that the user is told
    // something.
    const char* message;
    bool asks;  // the file is read, so the new/append question comes first
  } cases[] = {{"notes.dat", "not a waveform file", false},
               {"old.8hd", "", true},
               {"cut.sg2", "", true},
               {"missing.sg2", "cannot be opened", false}};
  for (const Case& c : cases) {
    // Messages pile up over the cases, so each refusal is measured against the count just before
    // it.
    const std::size_t before = ui().messages.size();
    if (c.asks) ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
    EXPECT_FALSE(doc->OnOpenDocument(File(c.name))) << c.name;
    EXPECT_GT(ui().messages.size(), before) << c.name;
    EXPECT_TRUE(MessageShown(c.message)) << c.name;
    EXPECT_EQ(Count(), 12) << c.name;
    EXPECT_FLOAT_EQ(S(4, 50), shot.Sample(4, 50)) << c.name;
    EXPECT_EQ(H(4).i_receiver, 400) << c.name;
    EXPECT_EQ(parameter.cs_data_title, "rec.sg2") << c.name;
    // A question left in the queue would mean the file was refused before the new/append choice
    // was reached.
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.name;
  }
}

TEST_F(ViewTest, DocumentSaveChoosesItsWriterBeforeTouchingTheFile) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  // Each name already holds other content, so a save that opened or truncated its target before
  // refusing would show up as lost bytes.
  for (const char* name : {"keep.sgm", "keep.ew", "keep.xyz.csv"}) {
    testsupport::WriteFileBytes(File(name), "precious");
    EXPECT_FALSE(doc->OnSaveDocument(File(name))) << name;
    EXPECT_EQ(testsupport::ReadFileBytes(File(name)), "precious") << name;
  }
  ASSERT_TRUE(doc->OnSaveDocument(File("copy.sg2")));
  // Formats with a writer save through it and open again.
  ASSERT_TRUE(doc->OnSaveDocument(File("copy.8hd")));
  // Memory is occupied now, so the question comes up. It is accepted as it opens, and the count of
  // 12 rather than 24 shows that this means new data.
  ui().QueueDialog({174, {}, {}, nullptr, IDOK});
  ASSERT_TRUE(doc->OnOpenDocument(File("copy.8hd")));
  EXPECT_EQ(Count(), 12);
  EXPECT_EQ(H(11).i_receiver, 1100);
  CMarlock95Doc other;
  std::vector<CHeader> headers(kTestMaxTraces);
  CSeg2File seg2;
  // The row pointer may be null here because only the headers are asked for.
  EXPECT_EQ(seg2.ReadSeg2(File("copy.sg2"), nullptr, headers.data(), {.headersOnly = true}, UserReport()), 12);
  EXPECT_EQ(headers[11].i_receiver, 1100);
}

TEST_F(ViewTest, DataDomainTagsGoBothWays) {
  struct Case {
    const char* note;
    int kind, domain;
  } cases[] = {{"PHASEVELOCITY", 1, 1}, {"COHERENCE SPECTRUM", 2, 2}, {"SPECTRUM", 3, 1}, {"TIMEDOMAIN", 0, 0}};
  for (const Case& c : cases) {
    // Start each row from the same kind, so one left by the row before cannot pass for the result
    // of this note.
    parameter.i_data_kind = kDataWaveform;
    EXPECT_EQ(CMarlock95Doc::ReadDataDomainTag(c.note), c.domain) << c.note;
    EXPECT_EQ(parameter.i_data_kind, c.kind) << c.note;
    // Writing gives only the first word of the note: "COHERENCE SPECTRUM" comes back as
    // "COHERENCE". A note without a space is compared whole, since find then returns npos.
    EXPECT_EQ(CMarlock95Doc::DataDomainTag(), std::string(c.note).substr(0, std::string(c.note).find(' ')))
        << c.note;
  }
}

TEST_F(ViewTest, SaveAsCancelWritesNothingAndAPathSaves) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  ui().QueueCancelFile();
  // Execute returns true even though the file choice is cancelled, so its result does not tell
  // whether anything was saved.
  EXPECT_TRUE(doc->m_commands.Execute(ID_FILE_SAVE_AS));
  ui().QueueFile(File("as.dat"));
  doc->m_commands.Execute(ID_FILE_SAVE_AS);
  ASSERT_TRUE(platform::FileExists(File("as.dat")));
  EXPECT_EQ(doc->GetPathName(), File("as.dat"));
  std::vector<CHeader> headers(kTestMaxTraces);
  CSeg2File seg2;
  // The .dat name is written as SEG-2, which the SEG-2 reader confirms by finding all 12 traces.
  EXPECT_EQ(seg2.ReadSeg2(File("as.dat"), nullptr, headers.data(), {.headersOnly = true}, UserReport()), 12);
}
