// The XML file list: its element helpers, the layout written, round trips
// with Japanese and spaced names checked by xmllint, lists from Windows
// programs, the microtremor array geometry, and refused lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/document.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/list_text_encoding.h"
#include "filelist/lists/xml_elements.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "filelist_fixture.h"

namespace filelist_test {
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// xmllint's verdict on a file (0: well-formed in its declared encoding) and
// the document it parsed, re-encoded as UTF-8.
int Xmllint(const std::string& path, std::string* utf8 = nullptr) {
  // The single quotes keep a path with blanks one shell word, and 2>&1 puts xmllint's complaints
  // into the text that a failed assertion prints.
  const std::string command = "xmllint --encode UTF-8 '" + path + "' 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  // -1 when the pipe could not be opened, so that a comparison with 0 fails instead of passing
  // unchecked.
  if (!p) return -1;
  std::string out;
  char buffer[4096];
  // Reads until fread returns 0. Closing the pipe with output still to come could break off
  // xmllint and turn a good verdict into a non-zero status.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  // This is the wait status, not the plain exit code: exit code 1 arrives as 256 on Linux. The
  // tests therefore compare it with 0 and nothing else.
  const int status = pclose(p);
  if (utf8) *utf8 = out;
  return status;
}

// Joins the text as given, without escaping: backslashes and bytes of another encoding pass
// through, while & or < in the text would become markup.
std::string Element(const std::string& name, const std::string& text) { return "<" + name + ">" + text + "</" + name + ">"; }

// The folder's name mixes Japanese with a blank and the list's name has a blank too, so the tests
// meet both encoding and quoting problems in paths. g is the group the tests write from or read
// into; the framework makes a new fixture object for each test, so nothing carries over.
class XmlListTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    folder = File("測線 A");
    platform::MakeFolders(folder);
  }
  // Makes an (empty) file under the list's folder.
  void Touch(const std::string& name) { WriteFileBytes(platform::JoinPath(folder, name), "x"); }
  std::string List() const { return platform::JoinPath(folder, "line list.xml"); }
  // A list holding the given file elements and other elements of the root.
  void WriteRawList(const std::string& files, const std::string& others = "",
                    const std::string& declaration = "<?xml version='1.0' encoding='Shift_JIS'?>") {
    // The strings go out byte for byte, with no conversion to the declared encoding. ASCII content
    // therefore suits the default declaration, and a test can plant a byte that is invalid in it.
    WriteFileBytes(List(), declaration + "<line>" + others + "<file_list>" + files + "</file_list></line>");
  }
  // Gives a name and an id only, so lists built from it also show that a file entry may lack its
  // other elements.
  std::string FileEntry(const std::string& name, int id) {
    return "<file>" + Element("file_name", name) + Element("id", std::to_string(id)) + "</file>";
  }
  std::string folder;
  CFileList g;
};

}  // namespace

TEST(XmlElements, HelpersWriteOneElementPerLineAndFindTheFirstOfAName) {
  pugi::xml_document doc;
  pugi::xml_node line = doc.append_child("line");
  AppendIntElement(line, "processing_mode", 0);
  AppendIntElement(line, "n_receiver", 24);
  // Floats get six decimals: 2.5 is written as 2.500000.
  AppendFloatElement(line, "x", 2.5f);
  // Names and values are parallel arrays whose length is passed before them; here they give the
  // attribute channel="7" on an element with the text 3.
  const std::string names[1] = {"channel"};
  const int values[1] = {7};
  AppendIntElementWithIntAttributes(line, "component", 3, 1, names, values);
  // A second element of the same name lets the read below tell the first match, 24, from the last,
  // 48.
  AppendIntElement(line, "n_receiver", 48);
  std::ostringstream out;
  // format_raw adds no white space of its own, so the line breaks expected below come from the
  // helpers; format_no_declaration leaves out the declaration pugixml would put first.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(out.str(),
            "<line><processing_mode>0</processing_mode>\n<n_receiver>24</n_receiver>\n<x>2.500000</x>\n"
            "<component channel=\"7\">3</component>\n<n_receiver>48</n_receiver>\n</line>");
  // -5 is not in the document, so finding it again after a read proves that nothing was stored.
  int v = -5;
  // The search starts at the node given and goes on through its siblings: from processing_mode it
  // moves to the n_receiver behind it.
  EXPECT_EQ(ReadIntElement(line.first_child(), "n_receiver", &v), 1);
  EXPECT_EQ(v, 24);
  v = -5;
  EXPECT_EQ(ReadIntElement(line.first_child(), "missing", &v), 0);
  EXPECT_EQ(v, -5);
  std::string keys[16];
  int ints[16] = {};
  EXPECT_EQ(ReadIntAttributes(line.child("component"), keys, ints), 1);
  EXPECT_EQ(keys[0], "channel");
  EXPECT_EQ(ints[0], 7);
  pugi::xml_node empty = line.append_child("empty");
  EXPECT_EQ(ReadIntElement(empty, "empty", &v), 1);  // a match without text leaves the value
  EXPECT_EQ(v, -5);
}

TEST(ListTextEncoding, Cp932WithReferencesForWhatItCannotHold) {
  const std::string text = "測線 ショット é😀";
  const std::string bytes = Utf8ToCp932ForXml(text);
  EXPECT_NE(bytes.find(platform::Utf8ToCp932("測線 ショット ")), std::string::npos);
  // The references are decimal code points: é is U+00E9, 233, and the emoji U+1F600, 128512, as
  // one reference rather than two for its UTF-16 halves.
  EXPECT_NE(bytes.find("&#233;&#128512;"), std::string::npos);
  // CP932 back to UTF-8: two-byte characters, ASCII, half-width katakana
  // (one byte each); a lone lead byte at the end is refused at its offset.
  const struct {
    std::string cp932;
    const char* utf8;  // nullptr: refused
    // Offset of the byte where decoding stopped, such as 2 for the lone lead byte behind "ab"; 0
    // when the text converts.
    std::size_t bad;
  } reads[] = {
      {platform::Utf8ToCp932("測線"), "測線", 0},
      {testsupport::Bytes({0x8f, 0x49, 0x97, 0xb9, 0x82, 0xb5, 0x82, 0xdc, 0x82, 0xb7, 0x82, 0xa9, 0x81, 0x48}),
       "終了しますか？", 0},
      {"abc", "abc", 0},
      {testsupport::Bytes({0xb6, 0xc5}), "ｶﾅ", 0},
      {"ab\x81", nullptr, 2},
      {testsupport::Bytes({'a', 0x82}), nullptr, 1},
  };
  for (const auto& r : reads) {
    std::string back;
    // 99 is no expected offset, so the check on bad also shows that a successful conversion sets
    // it to 0.
    std::size_t bad = 99;
    EXPECT_EQ(ConvertToUtf8(r.cp932, "Shift_JIS", back, &bad), r.utf8 != nullptr) << r.cp932;
    if (r.utf8) {
      EXPECT_EQ(back, r.utf8);
    }
    EXPECT_EQ(bad, r.bad) << r.cp932;
  }
}

TEST_F(XmlListTest, AWrittenListIsWellFormedShiftJisAndReadsBackEqual) {
  Touch("ショット 1.sg2");
  Touch("sub/ファイル 2.sg2");
  Touch("three 3 é.sg2");
  // Lies outside the list's folder, so its entry has to keep the full path.
  WriteFileBytes(File("outside/far 4.sg2"), "x");
  g.csCurrentFolder = folder;
  // The four names cover the cases of the writer: a plain relative name, one in a subfolder, a
  // full path below the list's folder, which is shortened to a relative name, and a full path
  // elsewhere, which stays whole.
  g.AddNumberedFile("ショット 1.sg2", 1.5f, 2.0f, 0.5f);
  g.AddNumberedFile("sub/ファイル 2.sg2", 2.5f, 3.0f, 1.0f);
  g.AddNumberedFile(platform::JoinPath(folder, "three 3 é.sg2"), 3.5f, 0.0f, 1.0f);  // full path below the list
  g.AddNumberedFile(File("outside/far 4.sg2"), 4.5f, 0.0f, 1.0f);
  // Untouched records write 0 and 2 for these two fields (see the layout test below), so 2 and 0
  // cannot be mistaken for values left unset.
  g.Record(1).number_of_auxiliary = 2;
  g.Record(1).i_source_component = 0;
  // The arguments come back below as line_name, line_id 3, kvd_menu 7 and procedure_step 4; "MASW
  // 1D" is written as kvd_menu_name.
  CXmlFileList out("Tarvex-KVD", 3, 7, "MASW 1D", 4);
  out.bHasDatafile = 1;
  out.datafile = File("測線 データ/picks 1.txt");
  out.bHasQuintar = 1;
  // A path with a drive letter has to come back unchanged here, whereas such a name in a file
  // entry is replaced by the file beside the list.
  out.quintar = "c:\\My Data\\q 1.dat";
  ASSERT_EQ(out.Write(&g, List(), nullptr, nullptr), 1);

  const std::string bytes = ReadFileBytes(List());
  // A search backwards from position 0 can match only at the start, which makes this a test for
  // the prefix.
  EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='Shift_JIS'?>", 0), 0u);
  EXPECT_NE(bytes.find(platform::Utf8ToCp932("<file_name>ショット 1.sg2</file_name>")), std::string::npos);
  EXPECT_NE(bytes.find(platform::Utf8ToCp932("<file_name>sub/ファイル 2.sg2</file_name>")), std::string::npos);
  EXPECT_NE(bytes.find("<file_name>three 3 &#233;.sg2</file_name>"), std::string::npos);
  EXPECT_NE(bytes.find("<file_name>" + File("outside/far 4.sg2") + "</file_name>"), std::string::npos);
  EXPECT_EQ(bytes.find("ショット"), std::string::npos);  // no UTF-8 inside
  std::string parsed;
  // The parser resolves references and the output is UTF-8, so the names can be searched as typed:
  // é itself, no longer &#233;.
  ASSERT_EQ(Xmllint(List(), &parsed), 0) << parsed;
  EXPECT_NE(parsed.find("<file_name>ショット 1.sg2</file_name>"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("three 3 é.sg2"), std::string::npos);
  EXPECT_NE(parsed.find("<kvd_menu_name>MASW 1D</kvd_menu_name><procedure_step>4</procedure_step>"),
            std::string::npos);

  CFileList back;
  CXmlFileList in;
  // With start index 0 the result is the number of entries; a refused list would give -1, and
  // m_csProblem then tells why.
  ASSERT_EQ(in.Read(&back, List(), nullptr, 0, 0, nullptr), 4) << in.m_csProblem;
  EXPECT_EQ(back.Record(0).file_name, "ショット 1.sg2");
  EXPECT_EQ(back.Record(1).file_name, "sub/ファイル 2.sg2");
  EXPECT_EQ(back.Record(2).file_name, "three 3 é.sg2");
  EXPECT_EQ(back.Record(3).file_name, File("outside/far 4.sg2"));
  EXPECT_EQ(back.Record(1).number_of_auxiliary, 2);
  EXPECT_EQ(back.Record(1).i_source_component, 0);
  EXPECT_FLOAT_EQ(back.Record(0).shot_distance, 1.5f);
  EXPECT_FLOAT_EQ(back.Record(0).receiver_interval, 0.5f);
  EXPECT_EQ(back.Record(0).id, 1);
  // back was given no folder, so this one comes from the read, and the relative name of record 1
  // resolves against it.
  EXPECT_EQ(back.CurrentFolder(), folder);
  EXPECT_EQ(back.ResolveFilePath(1), platform::JoinPath(folder, "sub/ファイル 2.sg2"));
  EXPECT_EQ(in.line_name, "Tarvex-KVD");
  EXPECT_EQ(in.line_id, 3);
  EXPECT_EQ(in.kvd_menu, 7);
  EXPECT_EQ(in.procedure_step, 4);
  EXPECT_EQ(in.datafile, File("測線 データ/picks 1.txt"));  // whole, blanks and all
  EXPECT_EQ(in.quintar, "c:\\My Data\\q 1.dat");
  EXPECT_EQ(in.bHasResultfile, 0);
}

TEST_F(XmlListTest, TheLayoutFollowsTheGroupsModeAndNamesEveryRecord) {
  g.csCurrentFolder = folder;
  // The records get ids but no names: Write has to make file0007.dat and file0008.dat from the ids
  // 7 and 8, padded to four digits.
  g.nFiles = 2;
  g.Record(0).id = 7;
  g.Record(1).id = 8;
  Touch("file0007.dat");
  Touch("file0008.dat");
  ASSERT_EQ(CXmlFileList().Write(&g, List(), nullptr, nullptr), 1);
  std::string text = ReadFileBytes(List());
  EXPECT_NE(text.find("<line><processing_mode>0</processing_mode>\n<line_name>"), std::string::npos);
  // With processing_mode 0 the component elements are left out altogether, not written as zeros.
  EXPECT_EQ(text.find("<component"), std::string::npos);
  EXPECT_EQ(text.find("n_source_component"), std::string::npos);
  EXPECT_NE(text.find("<file><file_name>file0007.dat</file_name><id>7</id><file_type>0</file_type>"
                      "<shot_distance>0.000000</shot_distance><first_receiver>0.000000</first_receiver>"
                      "<receiver_interval>0.000000</receiver_interval><number_of_auxiliary>0</number_of_auxiliary>"
                      "<i_source_component>2</i_source_component>\n</file>"),
            std::string::npos);
  EXPECT_EQ(g.Record(1).file_name, "file0008.dat");  // the group keeps the completed names
  EXPECT_EQ(g.Record(1).bHasFileType, 1);

  // The same group in downhole mode with its geometry built gets the additional elements in front
  // of its files.
  g.processing_mode = kDownholeProcessing;
  g.bGeometryBuilt = 1;
  g.n_receiver = 8;
  // Component 5 for channel 6: the channel becomes the attribute and the component the text, and
  // the read puts 5 back at index 6.
  g.SetReceiverComponent(5, 6);
  ASSERT_EQ(CXmlFileList().Write(&g, List(), nullptr, nullptr), 1);
  text = ReadFileBytes(List());
  EXPECT_NE(text.find("<bAnalyzePWaveTogether>0</bAnalyzePWaveTogether>\n<n_receiver>8</n_receiver>\n"
                      "<n_souurce>0</n_souurce>\n<component channel=\"6\">5</component>\n"),
            std::string::npos);
  EXPECT_EQ(Xmllint(List()), 0);
  CFileList back;
  ASSERT_EQ(CXmlFileList().Read(&back, List(), nullptr, 0, 0, nullptr), 2);
  EXPECT_EQ(back.processing_mode, kDownholeProcessing);
  EXPECT_EQ(back.receiverComponents[6], 5);
}

TEST_F(XmlListTest, ElementsAreReadInAnyOrderAndFlagsGoToTheTypeReadBefore) {
  Touch("a1.sg2");
  // The source flag comes before file_type, so it goes to the type current before the read, at
  // index 0. file_type 2 then switches to kFile8hd, and the receiver flag behind it goes to index
  // 2. The unknown junk element is passed over, and the blanks around 12 do no harm.
  const std::string others = "<junk>1</junk><apply_source_position>1</apply_source_position><file_type>2</file_type>"
                             "<apply_receiver_position>0</apply_receiver_position><line_id> 12 </line_id>";
  // An element other than file inside file_list is not counted, so the read below still gives 1.
  WriteRawList(FileEntry("a1.sg2", 1) + "<other/>", others);
  g.iCurrentFileType = kFileSeg2;
  CXmlFileList list;
  ASSERT_EQ(list.Read(&g, List(), nullptr, 0, 0, nullptr), 1) << list.m_csProblem;
  EXPECT_EQ(g.apply_source_position[0], 1);
  EXPECT_EQ(g.iCurrentFileType, kFile8hd);
  EXPECT_EQ(g.apply_receiver_position[2], 0);
  EXPECT_EQ(list.line_id, 12);
}

TEST_F(XmlListTest, AppendingStoresTheEntriesFromTheStartIndex) {
  for (int i = 0; i < 3; ++i) Touch(platform::Format("n%d.sg2", i));
  WriteRawList(FileEntry("n0.sg2", 0) + FileEntry("n1.sg2", 1) + FileEntry("n2.sg2", 2));
  g.csCurrentFolder = folder;
  // The result is the index after the last entry, not the number read: three entries from index 5
  // fill records 5 to 7 and give 8.
  ASSERT_EQ(CXmlFileList().Read(&g, List(), nullptr, 5, 0, nullptr), 8);
  EXPECT_EQ(g.Record(7).file_name, "n2.sg2");
  EXPECT_EQ(g.CurrentFolder(), folder);
  // From a list in another folder the appended names keep their full paths.
  WriteFileBytes(File("other/m1.sg2"), "x");
  WriteFileBytes(File("other/list.xml"), "<line><file_list>" + FileEntry("m1.sg2", 1) + "</file_list></line>");
  ASSERT_EQ(CXmlFileList().Read(&g, File("other/list.xml"), nullptr, 8, 0, nullptr), 9);
  EXPECT_EQ(g.Record(8).file_name, File("other/m1.sg2"));
  EXPECT_EQ(g.CurrentFolder(), folder);
  // The same list again would name its files twice.
  EXPECT_EQ(CXmlFileList().Read(&g, List(), nullptr, 9, 0, nullptr), -1);
  // The refused append added none of its three entries.
  EXPECT_EQ(g.nFiles, 9);
}

TEST_F(XmlListTest, ListsOfWindowsProgramsRead) {
  Touch("ショット1.sg2");
  Touch("shot2.sg2");
  // The second name is a full path from another machine. The read has to reduce it to its last
  // part, shot2.sg2, which exists in the list's folder.
  const std::string entries = FileEntry("ショット1.sg2", 1) + FileEntry("C:\\Data\\line\\shot2.sg2", 2);
  // The same entries in different encodings: without declaration or byte-order mark these bytes
  // have to be understood as CP932, while the mark makes them UTF-8.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Shift_JIS declared",
       platform::Utf8ToCp932("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<line><file_list>" + entries +
                             "</file_list></line>")},
      {"no declaration", platform::Utf8ToCp932("<line><file_list>" + entries + "</file_list></line>")},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<line><file_list>" + entries + "</file_list></line>"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(List(), c.bytes);
    // A new group and list for each case, so no name can be left over from the case before.
    CFileList h;
    CXmlFileList list;
    ASSERT_EQ(list.Read(&h, List(), nullptr, 0, 0, nullptr), 2) << c.what << ": " << list.m_csProblem;
    EXPECT_EQ(h.Record(0).file_name, "ショット1.sg2") << c.what;
    EXPECT_EQ(h.Record(1).file_name, "shot2.sg2") << c.what;  // the file beside the list
  }
}

TEST_F(XmlListTest, RefusedListsLeaveTheGroupAndTheLineAsTheyWere) {
  Touch("ok1.sg2");
  Touch("ok2.sg2");
  // Some defects are easy to miss: ./ok1.sg2 differs as text but names the same file as ok1.sg2;
  // nan is accepted by many number parsers; and \x81 is a lead byte followed by <, which is no
  // valid second byte.
  struct Case {
    const char* what;
    std::string files;
    std::string others;
    const char* named;  // part of the message naming the entry
  } cases[] = {
      {"malformed", FileEntry("ok1.sg2", 1) + "<file>", "", "Malformed XML"},
      {"duplicate", FileEntry("ok1.sg2", 1) + FileEntry("./ok1.sg2", 1), "", "file 2: ./ok1.sg2"},
      {"component channel", FileEntry("ok1.sg2", 1), "<component channel='4000'>1</component>", "channel = 4000"},
      {"receiver count", FileEntry("ok1.sg2", 1), "<n_receiver>99999</n_receiver>", "n_receiver = 99999"},
      {"auxiliary count", "<file><file_name>ok1.sg2</file_name><number_of_auxiliary>-1</number_of_auxiliary></file>",
       "", "file 1: ok1.sg2: number_of_auxiliary = -1"},
      {"position", "<file><file_name>ok1.sg2</file_name><shot_distance>nan</shot_distance></file>", "", "file 1"},
      {"file type", "<file><file_name>ok1.sg2</file_name><file_type>33</file_type></file>", "", "file_type = 33"},
      {"invalid text", FileEntry("ok1.sg2", 1), "<line_name>\x81</line_name>", "byte"},
  };
  for (const Case& c : cases) {
    // The cases share g, so each starts again from one known record. No list names ok2.sg2, so
    // finding it later shows that the record was not replaced.
    ResetGroup(g);
    g.csCurrentFolder = folder;
    g.AddNumberedFile("ok2.sg2", 9.0f, 0.0f, 1.0f);
    CXmlFileList list("kept", 5, 0, "", 0);
    WriteRawList(c.files, c.others);
    // Without this a message of an earlier case could satisfy the check, since "file 1" is part of
    // more than one of them.
    ui().messages.clear();
    EXPECT_EQ(list.Read(&g, List(), nullptr, 0, 0, nullptr), -1) << c.what;
    EXPECT_TRUE(MessageShown(c.named)) << c.what << ": " << list.m_csProblem;
    EXPECT_EQ(g.nFiles, 1) << c.what;
    EXPECT_EQ(g.Record(0).file_name, "ok2.sg2") << c.what;
    // The 99999 of the receiver-count case in particular must not have reached the group.
    EXPECT_EQ(g.n_receiver, 0) << c.what;
    EXPECT_EQ(list.line_name, "kept") << c.what;
  }
}

TEST_F(XmlListTest, TheMicrotremorArrayTravelsWithTheList) {
  CMamArrayGeometry a;
  a.iGeometry = 15;
  a.nReceiver = 3;
  a.iStartChannel = 1;
  a.n_no_use = 2;
  a.ArraySize = 25.0f;
  // One position for each receiver. The third gets different values and signs for x and y, so a
  // swap or a lost sign would show.
  a.manualPositions.resize(3);
  a.manualPositions[2].f_x = 4.5f;
  a.manualPositions[2].f_y = -1.25f;
  a.useFlags = {1, 0, 1, 1, 1, 1};
  CMarlock95Doc document;
  CMarlock95Doc* doc = &document;
  SetDocumentMamArray(doc, a);
  ASSERT_EQ(CXmlFileList().Write(&g, List(), doc, nullptr), 1);
  EXPECT_EQ(Xmllint(List()), 0);
  const std::string text = ReadFileBytes(List());
  EXPECT_NE(text.find("<sArrayName>MANUALARRAY</sArrayName><ArraySize>25.000000</ArraySize>"), std::string::npos);
  EXPECT_NE(text.find("<xy_location><x_location>4.500000</x_location><y_location>-1.250000</y_location></xy_location>"
                      "</manual_array><trace_use><n_no_use>2</n_no_use><use>1</use><use>0</use>"),
            std::string::npos);
  // The document gets a default array first, so the values checked after the read can only come
  // from the list.
  SetDocumentMamArray(doc, CMamArrayGeometry());
  // The group has no records, so 0 means success here; failure would be -1.
  ASSERT_EQ(CXmlFileList().Read(&g, List(), doc, 0, 0, nullptr), 0);
  CMamArrayGeometry back;
  ASSERT_TRUE(GetDocumentMamArray(doc, back));
  EXPECT_EQ(back.iGeometry, 15);
  EXPECT_FLOAT_EQ(back.manualPositions[2].f_y, -1.25f);
  EXPECT_EQ(back.useFlags, a.useFlags);

  // The number in iGeometry is not always the index stored: 3 stays 3 but 4 becomes 5, while index
  // 4 is reached by the name LSHAPE3. In the last case the result is the manual array, 15,
  // although the name is CCA3.
  struct Case {
    const char* elements;
    int geometry;
  } cases[] = {{"<sArrayName>LSHAPE3</sArrayName>", 4},
               {"<iGeometry>4</iGeometry>", 5},
               {"<iGeometry>3</iGeometry>", 3},
               {"<sArrayName>DOUBLECIRCLE37</sArrayName>", 11},
               {"<sArrayName>XLINEARARRAYX</sArrayName>", 14},
               {"<sArrayName>CIRCLE</sArrayName>", 7},
               {"<sArrayName>CCA3</sArrayName><nReceiver>2</nReceiver><manual_array/>", 15}};
  for (const Case& c : cases) {
    CMamArrayGeometry start;
    // Apart from CIRCLE the cases expect something other than 7, so for them a geometry left
    // untouched would fail.
    start.iGeometry = 7;
    SetDocumentMamArray(doc, start);
    WriteRawList("", std::string("<mam_geometry>") + c.elements + "</mam_geometry>");
    ASSERT_EQ(CXmlFileList().Read(&g, List(), doc, 0, 0, nullptr), 0) << c.elements;
    GetDocumentMamArray(doc, back);
    EXPECT_EQ(back.iGeometry, c.geometry) << c.elements;
  }
  // An invalid name brings this warning without failing the read: the loop above got 0 from each
  // list.
  EXPECT_TRUE(MessageShown("Warning! Array name is invalid."));
  // Without the document the element is skipped.
  CMamArrayGeometry seven;
  seven.iGeometry = 7;
  SetDocumentMamArray(doc, seven);
  WriteRawList("", "<mam_geometry><iGeometry>9</iGeometry></mam_geometry>");
  CXmlFileList().Read(&g, List(), nullptr, 0, 0, nullptr);
  GetDocumentMamArray(doc, back);
  EXPECT_EQ(back.iGeometry, 7);
  WriteRawList("", "<mam_geometry><nReceiver>999999999</nReceiver></mam_geometry>");
  // An impossible receiver count refuses the whole list, unlike an invalid array name, which only
  // warns.
  EXPECT_EQ(CXmlFileList().Read(&g, List(), doc, 0, 0, nullptr), -1);
}

}  // namespace filelist_test
