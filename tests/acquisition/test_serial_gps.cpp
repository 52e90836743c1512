// Serial GPS: lines out of the byte stream, NMEA position sentences into GPS
// points (checksums, empty fields, hemispheres), the line histories and
// logs, the port choices and their settings, the fix handed over in the
// family values, and the whole path through a pseudo-terminal fed with
// recorded sentences as a receiver sends them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/serial/serial_line_buffer.h"
#include "acquisition/serial/serial_port_options.h"
#include "acquisition/serial/serial_port_reader.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"
#include "support/temp_home.h"

namespace serial_gps_test {

// A sentence with its checksum: "$" body "*" hh.
std::string Nmea(const std::string& body) {
  unsigned char sum = 0;
  for (char c : body) sum = static_cast<unsigned char>(sum ^ static_cast<unsigned char>(c));
  return platform::Format("$%s*%02X", body.c_str(), sum);
}

// Recorded sentences of a receiver (time, position, fix, satellites, ...).
const std::string kGga = Nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kGgaSouthWest = Nmea("GPGGA,123520,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,");
const std::string kGgaNoFix = Nmea("GPGGA,123521,,,,,0,00,99.9,,M,,M,,");
const std::string kGgaQualityZero = Nmea("GPGGA,123522,4807.038,N,01131.000,E,0,00,99.9,545.4,M,46.9,M,,");
const std::string kRmc = Nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
const std::string kGsa = Nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");

CLocalTimeStamp Stamp(std::int64_t t = 1309701909, int ms = 374) {
  CLocalTimeStamp s;
  s.time = t;
  s.milliseconds = ms;
  return s;
}

class SerialReaderTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
};

}  // namespace serial_gps_test

using serial_gps_test::Nmea;
using serial_gps_test::SerialReaderTest;
using serial_gps_test::Stamp;

TEST(SerialLineBuffer, JoinsASentenceSplitAcrossReadsAndSkipsLineEnds) {
  CSerialLineBuffer b;
  EXPECT_EQ(b.Split(7, "$GPGGA,"), 0);
  EXPECT_EQ(b.Fill(), 7);
  EXPECT_EQ(b.Split(11, "1,2\r\n\r\n$GPR"), 1);
  EXPECT_EQ(b.Line(0), "$GPGGA,1,2");
  EXPECT_EQ(b.Split(6, "MC\r\n\n\n"), 1);  // CR LF pairs and empty lines give no lines
  EXPECT_EQ(b.Line(0), "$GPRMC");
  EXPECT_EQ(b.Split(0, nullptr), 0);
  // A stream of nothing but line ends does not stay in the buffer.
  const std::string ends(CSerialLineBuffer::kBufferBytes, '\n');
  EXPECT_EQ(b.Split(static_cast<int>(ends.size()), ends.data()), 0);
  EXPECT_EQ(b.Split(4, "ok\r\n"), 1);
  EXPECT_EQ(b.Line(0), "ok");
}

TEST(SerialLineBuffer, LongLinesAreCutAndAtMostAHundredLinesAreSplitAtOnce) {
  CSerialLineBuffer b;
  const std::string longLine = std::string(1023, 'a') + "XYZ\n";
  EXPECT_EQ(b.Split(static_cast<int>(longLine.size()), longLine.data()), 2);
  EXPECT_EQ(b.Line(0), std::string(1023, 'a'));
  EXPECT_EQ(b.Line(1), "YZ");  // the character after the 1023rd is dropped

  std::string many;
  for (int i = 0; i < 130; ++i) many += platform::Format("line %d\r\n", i);
  EXPECT_EQ(b.Split(static_cast<int>(many.size()), many.data()), 100);
  EXPECT_EQ(b.Line(99), "line 99");
  EXPECT_EQ(b.Split(0, nullptr), 30);
  EXPECT_EQ(b.Line(0), "line 100");

  // Bytes beyond the buffer's size are dropped, not written past it.
  const std::string flood(CSerialLineBuffer::kBufferBytes + 500, 'b');
  CSerialLineBuffer c;
  EXPECT_EQ(c.Split(static_cast<int>(flood.size()), flood.data()), 16);
  EXPECT_LE(c.Fill(), CSerialLineBuffer::kBufferBytes);
}

TEST(SerialLineBuffer, FieldsAndHistoryAreBounded) {
  std::vector<std::string> fields;
  EXPECT_EQ(SplitFields(',', "a,,b", fields, 20, 200), 3);
  EXPECT_EQ(fields[1], "");
  EXPECT_EQ(fields[2], "b");
  EXPECT_EQ(SplitFields(',', std::string(300, 'x') + ",y", fields, 20, 200), 2);
  EXPECT_EQ(fields[0].size(), 199u);
  std::string manyCommas(1000, ',');
  EXPECT_EQ(SplitFields(',', manyCommas, fields, 20, 200), 20);

  CTextLineList history(20);
  for (int i = 0; i < 25; ++i) history.AddLine(platform::Format("%d", i));
  EXPECT_EQ(history.GetCount(), 20);
  EXPECT_EQ(history.GetLine(0), "5");
  EXPECT_EQ(history.GetLine(19), "24");
  EXPECT_EQ(history.Total(), 25);
}

TEST(SerialLineBuffer, NmeaChecksums) {
  EXPECT_TRUE(NmeaChecksumHolds(serial_gps_test::kGga));
  EXPECT_TRUE(NmeaChecksumHolds("$GPGGA,1,2,3"));  // no checksum given
  std::string wrong = serial_gps_test::kGga;
  wrong[20] = wrong[20] == '7' ? '8' : '7';
  EXPECT_FALSE(NmeaChecksumHolds(wrong));
  EXPECT_FALSE(NmeaChecksumHolds("$GPGGA,1,2,3*"));
  EXPECT_FALSE(NmeaChecksumHolds("$GPGGA,1,2,3*4"));
  EXPECT_FALSE(NmeaChecksumHolds("$GPGGA,1,2,3*GG"));
  // Lower-case hexadecimal digits count as well.
  std::string lowered = Nmea("GPGGA,1");  // checksum 4B
  for (std::size_t i = lowered.find('*'); i < lowered.size(); ++i)
    lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[i])));
  EXPECT_TRUE(NmeaChecksumHolds(lowered));
}

TEST_F(SerialReaderTest, PositionSentencesBecomePointsAndOtherLinesDoNot) {
  CSerialPortReader r;
  const std::string feed = serial_gps_test::kRmc + "\r\n" + serial_gps_test::kGsa + "\r\n" +
                           serial_gps_test::kGga + "\r\n" + serial_gps_test::kGgaSouthWest + "\r\n";
  EXPECT_EQ(r.ReceiveBytes(0, feed, Stamp()), 4);
  ASSERT_EQ(r.m_GpsPoints.GetCount(), 2);
  const CGpsPoint north = r.m_GpsPoints.GetPoint(0);
  EXPECT_NEAR(north.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(north.longitude, 11.516667, 1e-6);
  EXPECT_EQ(north.zone, 32);
  EXPECT_GT(north.y, 5.3e6);
  EXPECT_EQ(north.text, serial_gps_test::kGga);
  EXPECT_EQ(north.time, 1309701909);
  EXPECT_EQ(north.milliseconds, 374);
  EXPECT_EQ(north.altitude, 0.0);
  const CGpsPoint south = r.m_GpsPoints.GetPoint(1);
  EXPECT_NEAR(south.latitude, -48.1173, 1e-12);
  EXPECT_NEAR(south.longitude, -11.516667, 1e-6);
  EXPECT_EQ(south.zone, 29);
  EXPECT_LT(south.y, 0.0);  // no false northing
  EXPECT_EQ(r.m_AllLines.GetCount(), 4);
  EXPECT_EQ(r.m_GpsLines.GetCount(), 2);
}

TEST_F(SerialReaderTest, SentencesWithoutAFixOrWithAWrongChecksumAddNoPoint) {
  std::string wrongChecksum = serial_gps_test::kGga;
  wrongChecksum[wrongChecksum.size() - 1] = wrongChecksum.back() == '0' ? '1' : '0';
  std::string changedDigit = serial_gps_test::kGga;
  changedDigit[changedDigit.find("4807")] = '3';  // checksum of the original
  const std::string cases[] = {
      serial_gps_test::kGgaNoFix,
      serial_gps_test::kGgaQualityZero,
      wrongChecksum,
      changedDigit,
      Nmea("GPGGA,123519,48x7.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
      Nmea("GPGGA,123519,4807.038,N,,E,1,08"),
      Nmea("GPGGA,123519,9907.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),  // beyond the pole
      Nmea("GPGGA,123519,4875.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),  // 75 minutes
      Nmea("GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),  // no hemisphere
      Nmea("GPGGA,123519,4807.038,N,01131.000,,1,08,0.9,545.4,M,46.9,M,,"),
      Nmea("GPGGA,123519,4807.038,s,01131.000,Q,1,08,0.9,545.4,M,46.9,M,,"),
      Nmea("GPGGA,123519,4807.038,N,01131.000,E,x,08,0.9,545.4,M,46.9,M,,"),   // a damaged fix quality
      Nmea("GPGGA,123519,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,"),    // none at all
      Nmea("GPGGA,123519,481e1,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),      // minutes with an exponent
      "$GPGGA,12",
  };
  for (const std::string& line : cases) {
    CSerialPortReader r;
    EXPECT_EQ(r.ParseGpgga(line, Stamp()), 0) << line;
    EXPECT_EQ(r.HandleLine(line, 0, Stamp()), 0) << line;  // still a position sentence
    EXPECT_EQ(r.m_GpsPoints.GetCount(), 0) << line;
  }
  // The receiver's "no fix" sentences still enter the GPS-lines history.
  CSerialPortReader r;
  r.ReceiveBytes(0, serial_gps_test::kGgaNoFix + "\r\n", Stamp());
  EXPECT_EQ(r.m_GpsLines.GetCount(), 1);
  EXPECT_EQ(r.m_GpsPoints.GetCount(), 0);
  EXPECT_EQ(r.PollPort(0).text, "");  // an empty point when there is none
}

TEST_F(SerialReaderTest, LogsGetOneCompleteLinePerReceivedLine) {
  CSettingsSection().PutInt("bSaveSerialPortLog", 1);
  const std::string folder = home.Path("logs");
  platform::MakeFolders(folder);
  CSerialPortReader r;
  EXPECT_EQ(r.m_bSaveLog, 1);
  r.m_csLogFolder = folder;
  r.MakeLogNames();
  r.m_csLogFolder = home.Path("elsewhere");
  r.MakeLogNames();  // made once
  EXPECT_EQ(r.m_csGpsLogPath, platform::JoinPath(folder, "RS232C_GPS_read.txt"));
  r.ReceiveBytes(0, serial_gps_test::kGga + "\r\n" + serial_gps_test::kRmc + "\r\n", Stamp());
  // Each line is in the file as soon as it is handled.
  EXPECT_EQ(testsupport::ReadFileBytes(r.m_csGpsLogPath), serial_gps_test::kGga + "\n");
  EXPECT_EQ(testsupport::ReadFileBytes(r.m_csOtherLogPath), serial_gps_test::kRmc + "\n");
  r.ReceiveBytes(0, serial_gps_test::kGsa + "\n", Stamp());
  EXPECT_EQ(testsupport::ReadFileBytes(r.m_csOtherLogPath), serial_gps_test::kRmc + "\n" + serial_gps_test::kGsa + "\n");

  CSettingsSection().PutInt("bSaveSerialPortLog", 0);
  CSerialPortReader quiet;
  quiet.m_csLogFolder = home.Path("quiet");
  platform::MakeFolders(quiet.m_csLogFolder);
  quiet.MakeLogNames();
  quiet.ReceiveBytes(0, serial_gps_test::kGga + "\n", Stamp());
  EXPECT_FALSE(platform::FileExists(quiet.m_csGpsLogPath));
}

TEST_F(SerialReaderTest, PortTableAndRememberedChoices) {
  CSettingsSection s;
  s.PutInt("nComPort", 10);
  s.PutString("SerialPseudoTerminals", "/dev/pts/7; /dev/pts/9");
  CSerialPortOptions options;
  EXPECT_EQ(options.m_nPorts, 255);
  EXPECT_EQ(options.m_csPortNames.size(), 255u);
  int stored = 0;
  s.GetInt("nComPort", stored);
  EXPECT_EQ(stored, 255);
  EXPECT_EQ(options.PortName(0), "/dev/ttyS0");
  EXPECT_EQ(options.PortName(6), "/dev/ttyS6");
  EXPECT_EQ(options.PortName(64), "/dev/ttyUSB0");
  EXPECT_EQ(options.PortName(128), "/dev/ttyACM0");
  EXPECT_EQ(options.PortName(193), "/dev/pts/9");
  EXPECT_EQ(options.PortName(255), "");
  EXPECT_EQ(options.PortNumberOf("/dev/ttyUSB3"), 68);
  EXPECT_EQ(options.PortNumberOf("/dev/pts/7"), 193);
  EXPECT_EQ(options.PortNumberOf("/dev/ttyS64"), 0);
  EXPECT_EQ(options.PortNumberOf("/dev/ttyUSBx"), 0);

  // Ports 1 and 7 available: the box lists them; the second is port index 6.
  CDlgRS232C dlg;
  dlg.m_Options.m_bAvailable[0] = dlg.m_Options.m_bAvailable[6] = 1;
  EXPECT_EQ(dlg.PortToListIndex(6), 1);
  EXPECT_EQ(dlg.m_iComPortListIndex, 1);
  EXPECT_EQ(dlg.ListIndexToPort(), 6);
  dlg.m_iComPortListIndex = 5;
  EXPECT_EQ(dlg.ListIndexToPort(), 255);
  EXPECT_EQ(dlg.PortToListIndex(3), -1);
  dlg.ResetForRun();
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.Item(CDlgRS232C::IDC_COM_PORT).items, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS6"}));
  EXPECT_EQ(dlg.Item(CDlgRS232C::IDC_BAUD_RATE).items.size(), 15u);
  EXPECT_EQ(dlg.Item(CDlgRS232C::IDC_BAUD_RATE).items[3], "1200");
  EXPECT_EQ(dlg.Item(CDlgRS232C::IDC_STOP_BITS).items, (std::vector<std::string>{"1", "1.5", "2"}));

  CSerialPortSettings gps("GPS");
  EXPECT_EQ(gps.m_iComPortIndex, 0);
  EXPECT_EQ(gps.BaudRate(), 1200);
  EXPECT_STREQ(gps.StopBitLabel(), "1");
  gps.m_iComPortIndex = 6;
  gps.m_iBaudRateIndex = 5;
  gps.m_iStopBitsIndex = 2;
  gps.Save();
  CSerialPortSettings again("GPS");
  EXPECT_EQ(again.m_iComPortIndex, 6);
  EXPECT_EQ(again.BaudRate(), 4800);
  EXPECT_STREQ(again.StopBitLabel(), "2");
  // Absurd stored values stay inside the tables.
  s.PutInt("GPS_iBaudRateIndex", 99);
  s.PutInt("GPS_iStopBitsIndex", -4);
  CSerialPortSettings clamped("GPS");
  EXPECT_EQ(clamped.BaudRate(), 256000);
  EXPECT_STREQ(clamped.StopBitLabel(), "1");
}

namespace serial_gps_test {

// The program's frame, document and view on the scripted user, with a
// pseudo-terminal standing for the receiver: the test writes to its master
// side what the receiver would send.
class SerialGpsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    device = name;
    CSettingsSection().PutString("SerialPseudoTerminals", device);
    platform::SetCurrentFolder(home.Path(""));
    frame = std::make_unique<CMainFrame>(nullptr);
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
    view->SetFrame(frame.get());
    ASSERT_TRUE(ui().CreateMainWindow(*frame, *view));
  }
  void TearDown() override {
    view.reset();
    doc.reset();
    frame.reset();
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    g_bAcquisitionMode = 0;
  }
  platform::ScriptedUi& ui() { return scripted.ui; }
  CSerialPortReader& reader() { return doc->SerialPortReader(); }
  std::string Pane0() const { return scripted.ui.frameHost->GetStatusText(0); }

  // Chooses the pseudo-terminal at 4800 baud in the "Serial port" dialog.
  void QueuePortDialog(int button = platform::IDOK) {
    platform::DialogResponse r;
    r.templateId = CDlgRS232C::IDD;
    r.values[CDlgRS232C::IDC_BAUD_RATE] = 5;
    const std::string wanted = device;
    r.action = [wanted](platform::CDialog& d) {
      const std::vector<std::string>& items = d.Item(CDlgRS232C::IDC_COM_PORT).items;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == wanted) d.Item(CDlgRS232C::IDC_COM_PORT).value = static_cast<int>(i);
    };
    r.button = button;
    ui().QueueDialog(r);
  }
  // Sends bytes as the receiver and waits until the port has them all
  // waiting (the pseudo-terminal moves them asynchronously).
  void Send(const std::string& bytes) {
    int before = 0;
    ioctl(slave, FIONREAD, &before);
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    for (int i = 0; i < 5000; ++i) {
      int waiting = 0;
      ioctl(slave, FIONREAD, &waiting);
      if (waiting >= before + static_cast<int>(bytes.size())) return;
      pollfd p{slave, POLLIN, 0};
      poll(&p, 1, 1);
    }
    FAIL() << "the pseudo-terminal did not pass the bytes on";
  }
  bool Tick() { return ui().FireTimer(view.get(), kSerialGpsTimerId); }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  int master = -1, slave = -1;
  std::string device;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

}  // namespace serial_gps_test

using serial_gps_test::SerialGpsViewTest;

TEST_F(SerialGpsViewTest, ReceivingFromThePortShowsTheNewestFix) {
  QueuePortDialog();
  ASSERT_TRUE(view->m_commands.Execute(ID_RECEIVE_GPS));
  ASSERT_TRUE(reader().IsPortOpen(0)) << ui().LastMessage();
  EXPECT_EQ(ui().LastMessage(), device + ": Baud rate=4800 Stop bits=1");
  EXPECT_EQ(reader().m_bReceiving, 1);
  EXPECT_TRUE(ui().TimerActive(view.get(), kSerialGpsTimerId));
  // The choice is remembered by port number.
  CSerialPortSettings stored("GPS");
  EXPECT_EQ(stored.m_iComPortIndex, 192);
  EXPECT_EQ(stored.m_iBaudRateIndex, 5);

  ASSERT_TRUE(Tick());
  EXPECT_EQ(Pane0(), "GPS: no fix yet");

  // A sentence in two reads: its first part in one tick, the rest with the
  // line end in the next.
  const std::string& gga = serial_gps_test::kGga;
  Send(serial_gps_test::kRmc + "\r\n" + gga.substr(0, 30));
  Tick();
  EXPECT_EQ(reader().m_GpsPoints.GetCount(), 0);
  EXPECT_EQ(reader().m_AllLines.GetCount(), 1);
  Send(gga.substr(30) + "\r\n" + serial_gps_test::kGsa + "\r\n");
  Tick();
  ASSERT_EQ(reader().m_GpsPoints.GetCount(), 1);
  EXPECT_EQ(reader().m_GpsPoints.GetPoint(0).text, gga);
  EXPECT_NEAR(doc->m_GpsPoint.latitude, 48.1173, 1e-12);
  EXPECT_EQ(Pane0().substr(0, 20), "48.117300 11.516667 ");
  EXPECT_EQ(reader().m_AllLines.GetCount(), 3);

  // A bad checksum, a no-fix sentence and one without hemispheres leave
  // the fix as it was.
  std::string bad = serial_gps_test::kGgaSouthWest;
  bad[bad.size() - 1] = bad.back() == '0' ? '1' : '0';
  Send(bad + "\r\n" + serial_gps_test::kGgaNoFix + "\r\n" +
       Nmea("GPGGA,123523,4807.038,Z,01131.000,Y,1,08,0.9,545.4,M,46.9,M,,") + "\r\n");
  Tick();
  EXPECT_EQ(reader().m_GpsPoints.GetCount(), 1);
  EXPECT_EQ(Pane0().substr(0, 20), "48.117300 11.516667 ");

  // The receiver stops talking: the last fix stays, polling goes on.
  const std::string shown = Pane0();
  close(master);
  master = -1;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tick());
  EXPECT_EQ(Pane0(), shown);

  // Receive GPS again while receiving does nothing.
  const std::size_t dialogs = ui().shownDialogs.size();
  view->m_commands.Execute(ID_RECEIVE_GPS);
  EXPECT_EQ(ui().shownDialogs.size(), dialogs);
}

TEST_F(SerialGpsViewTest, CancelOpensNothingAndAPortThatFailsIsTold) {
  QueuePortDialog(platform::IDCANCEL);
  view->m_commands.Execute(ID_RECEIVE_GPS);
  EXPECT_EQ(reader().m_bReceiving, 0);
  EXPECT_FALSE(reader().IsPortOpen(0));
  EXPECT_FALSE(ui().TimerActive(view.get(), kSerialGpsTimerId));

  // The device goes away between the list and the opening.
  CSettingsSection().PutString("SerialPseudoTerminals", device + ";" + home.Path("no-such-tty"));
  platform::DialogResponse r;
  r.templateId = CDlgRS232C::IDD;
  r.action = [this](platform::CDialog& d) {
    const std::vector<std::string>& items = d.Item(CDlgRS232C::IDC_COM_PORT).items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == device) d.Item(CDlgRS232C::IDC_COM_PORT).value = static_cast<int>(i);
    close(master);
    close(slave);
    master = slave = -1;
  };
  ui().QueueDialog(r);
  view->m_commands.Execute(ID_RECEIVE_GPS);
  EXPECT_EQ(ui().LastMessage(), "Could not open serial port for GPS");
  EXPECT_EQ(reader().m_bReceiving, 0);
}

TEST_F(SerialGpsViewTest, AFixHandedOverInTheFamilyValuesIsShownInAcquisitionMode) {
  std::string text = "unchanged";
  EXPECT_EQ(doc->GetGpsTextFromRegistry(text), 0);  // GPS_Active is 0 after the document starts
  EXPECT_EQ(text, "unchanged");
  SetFamilyString("GPS_Latitude", "35.250000");
  SetFamilyString("GPS_Longitude", "139.500000");
  SetFamilyString("GPS_Elevation", "12.5");
  const int values[] = {2011, 7, 3, 14, 5, 9, 374};
  const char* names[] = {"GPS_Year", "GPS_Month", "GPS_Day", "GPS_Hour", "GPS_Minute", "GPS_Sec", "GPS_MilliSec"};
  for (int i = 0; i < 7; ++i) SetFamilyInt(names[i], values[i]);
  SetFamilyInt("GPS_Active", 1);

  // Outside acquisition mode the timer shows nothing.
  ui().frameHost->SetStatusText(0, "before");
  view->OnTimer(kGpsStatusTimerId);
  EXPECT_EQ(Pane0(), "before");
  g_bAcquisitionMode = 1;
  view->OnTimer(kGpsStatusTimerId);
  EXPECT_EQ(Pane0(), "35.250000 139.500000 2011/07/03 14:05:09");
  int active = -1;
  GetFamilyIntOrZero("GPS_Active", active);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(doc->m_GpsPoint.zone, 54);
  EXPECT_EQ(doc->m_GpsPoint.altitude, 12.5);
  EXPECT_EQ(doc->m_GpsPoint.milliseconds, 374);
  // Nothing new: the text on screen stays.
  ui().frameHost->SetStatusText(0, "kept");
  view->OnTimer(kGpsStatusTimerId);
  EXPECT_EQ(Pane0(), "kept");
}
