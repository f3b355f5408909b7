/*
 * Runs scenario scripts against the whole program. A Runner reads each file and parses it, and a
 * fresh Scenario resolves every command against commandTable to a handler with checked argument
 * counts. All script errors are reported before anything runs. setUp then resets the forms and
 * program state and installs the scripted front end, plus the drawing one under --qt. It also
 * makes a program folder holding the shipped files, installs a standing test clock, seed 1 and the
 * loopback servers, and hooks every pump. Each command then runs. Under --qt it runs through the
 * drawing front end and is settled and focus-checked. After each command, new message boxes and
 * file dialogs are checked against the queued answers. An Abort or exception stops the scenario,
 * and tearDown undoes setUp.
 */
#include "runner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/draw_history.h"
#include "core/procedures.h"
#include "core/state.h"
#include "core/variables.h"
#include "data_server.h"
#include "draw_book.h"
#include "forms/automation.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "platform/text.h"
#include "program_folder.h"
#include "script.h"

namespace kz::scenario {
namespace {

namespace ua = forms::automation;
using Args = std::span<const std::string>;

// The files a program folder holds when it is installed.
constexpr const char* kShippedFiles[] = {"Pi.dat", "fibo.dat", "crrect_answer3.mp3"};
// Read from the data folder by bundledDraws; it holds the real draws the servers' tables and the
// history command draw from.
constexpr const char* kDrawsFile = "loto6-draws.csv";
// The notices page by default: neither the notice keyword nor the remote-stop keyword.
constexpr const char* kDefaultNotice = "Kazusora データサーバー\r\n";

// A command that cannot go on: reported like a failed expectation, then the scenario stops.
struct Abort {
  // The two halves of the report "expected EXPECTED, got GOT".
  std::string expected;
  std::string got;
};

// --- small readers ------------------------------------------------------------------------------

std::optional<long long> toInteger(std::string_view s) {
  // from_chars takes no leading '+', so it is dropped here. "+5" gives 5. "+" and "" give nothing,
  // and so does "5x", whose end stops short of the text.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Throws an Abort when the text is no integer or lies outside lo..hi. With lo 1, "0" fails,
// reported with `what` (or "a number") and the quoted text.
long long integerArg(std::string_view s, std::string_view what, long long lo, long long hi) {
  const auto v = toInteger(s);
  if (!v || *v < lo || *v > hi)
    throw Abort{what.empty() ? "a number" : std::string(what), quote(s)};
  return *v;
}

std::string lower(std::string_view s) { return text::toLower(s); }

// Compared in lower case, so "YES", "Yes" and "yes" all give Yes.
std::optional<forms::MsgResult> answerNamed(std::string_view s) {
  static constexpr std::pair<std::string_view, forms::MsgResult> kAnswers[] = {
      {"yes", forms::MsgResult::Yes},
      {"no", forms::MsgResult::No},
      {"cancel", forms::MsgResult::Cancel},
      {"ok", forms::MsgResult::Ok}};
  for (const auto& [name, value] : kAnswers)
    if (lower(s) == name) return value;
  return std::nullopt;
}

// The names used in reports. "?" covers a value outside the four cases.
std::string answerName(forms::MsgResult r) {
  switch (r) {
    case forms::MsgResult::Yes: return "Yes";
    case forms::MsgResult::No: return "No";
    case forms::MsgResult::Cancel: return "Cancel";
    case forms::MsgResult::Ok: return "OK";
  }
  return "?";
}

std::string dialogKindName(forms::FileDialogKind kind) { return kind == forms::FileDialogKind::Save ? "save" : "open"; }

// Only the leading "/" is checked; the rest of the path goes to the server as written.
void checkServerPath(std::string_view path) {
  if (!path.starts_with("/")) throw Abort{"a path beginning with /", quote(path)};
}

// A list row or grid row or column.
int indexArg(std::string_view s, std::string_view what) { return static_cast<int>(integerArg(s, what, 0, 1 << 20)); }

// Key codes by name, for readability; any number is taken as it is.
int keyCodeArg(std::string_view s) {
  // Names match in any case ("Enter", "ENTER"). Any other word must be a number from 1 to 255.
  static constexpr std::pair<std::string_view, int> kKeys[] = {
      {"back", forms::keys::kBack},     {"tab", forms::keys::kTab},         {"enter", forms::keys::kReturn},
      {"return", forms::keys::kReturn}, {"escape", forms::keys::kEscape},   {"space", forms::keys::kSpace},
      {"pageup", forms::keys::kPageUp}, {"pagedown", forms::keys::kPageDown}, {"end", forms::keys::kEnd},
      {"home", forms::keys::kHome},     {"left", forms::keys::kLeft},       {"up", forms::keys::kUp},
      {"right", forms::keys::kRight},   {"down", forms::keys::kDown},       {"delete", forms::keys::kDelete}};
  for (const auto& [name, code] : kKeys)
    if (lower(s) == name) return code;
  return static_cast<int>(integerArg(s, "a key code", 1, 255));
}

// The range 1..4 with 3 cut out leaves the three buttons the help names: 1, 2 and 4.
int buttonArg(std::string_view s) {
  const long long b = integerArg(s, "a mouse button 1, 2 or 4", 1, 4);
  if (b == 3) throw Abort{"a mouse button 1, 2 or 4", std::string(s)};
  return static_cast<int>(b);
}

// Blanks and tabs are dropped first, so "0d 0A" and "0D0a" both give the bytes 13 and 10. An odd
// digit count fails before any byte is made, and a non-hex digit fails inside nibble.
std::string bytesFromHex(std::string_view hex) {
  std::string digits;
  for (const char c : hex)
    if (c != ' ' && c != '\t') digits += c;
  auto nibble = [&](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw Abort{"hexadecimal bytes", quote(hex)};
  };
  if (digits.size() % 2 != 0) throw Abort{"hexadecimal bytes (two digits each)", quote(hex)};
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes += static_cast<char>(nibble(digits[i]) * 16 + nibble(digits[i + 1]));
  return bytes;
}

// "82 A0 0D", cut after 32 bytes.
std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < 32; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (i > 0) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return bytes.size() > 32 ? out + " ..." : out;
}

// The words of a command as the script would write them, cut when long.
std::string commandText(const Command& cmd) {
  std::string s;
  for (const auto& w : cmd.words) {
    if (!s.empty()) s += ' ';
    const bool plain = !w.empty() && w.find_first_of(" \t\"\\\r\n") == std::string::npos;
    s += plain ? w : quote(w);
  }
  if (text::len(s) > 60) s = text::left(s, 57) + "...";
  return s;
}

// Where two texts first differ, with some context, for a readable report of long texts.
std::pair<std::string, std::string> difference(const std::string& want, const std::string& got) {
  constexpr std::size_t kShort = 80;
  if (want.size() <= kShort && got.size() <= kShort) return {quote(want), quote(got)};
  const std::u16string a = text::toU16(want), b = text::toU16(got);
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at > 20 ? at - 20 : 0;
  auto part = [&](const std::u16string& s) {
    const std::u16string_view v(s);
    std::string out = from > 0 ? "..." : "";
    out += quote(text::fromU16(v.substr(std::min(from, v.size()), 50)));
    if (from + 50 < v.size()) out += "...";
    return out;
  };
  const std::string where = " (from character " + std::to_string(at + 1) + ")";
  return {part(a) + where, part(b)};
}

// Cached in statics across scenarios and reloaded only when the data folder changes. A load
// failure throws runtime_error, which run reports as a setUp failure.
std::shared_ptr<const tools::DrawBook> bundledDraws(const std::string& dataDir) {
  static std::string loadedFrom;
  static std::shared_ptr<const tools::DrawBook> book;
  if (!book || loadedFrom != dataDir) {
    std::string error;
    auto loaded = tools::DrawBook::load(dataDir + "/" + kDrawsFile, &error);
    if (!loaded) throw std::runtime_error(error);
    book = std::make_shared<const tools::DrawBook>(std::move(*loaded));
    loadedFrom = dataDir;
  }
  return book;
}

// The headless front end with the answers and menu picks of the script: both are handed on
// only when a box or pop-up shows, so the runner knows which answer each box was given and
// can drop picks that no pop-up took.
class ScriptFrontEnd : public forms::HeadlessFrontEnd {
 public:
  std::deque<forms::MsgResult> answers;
  std::deque<std::string> picks;            // for the command running now
  // One entry per messageBox call, nullopt when no answer was queued. checkBoxes reads it at the
  // box's index in messageBoxes().
  std::vector<std::optional<forms::MsgResult>> given;  // per box: the queued answer it took

  forms::MsgResult messageBox(std::string_view text, int style, std::string_view title) override {
    std::optional<forms::MsgResult> queued;
    if (!answers.empty()) {
      queued = answers.front();
      answers.pop_front();
      queueAnswer(*queued);
    }
    given.push_back(queued);
    return HeadlessFrontEnd::messageBox(text, style, title);
  }
  // One pick is handed on per pop-up, in the order the menu lines follow the command.
  forms::Menu* popupMenu(forms::Form& form, forms::Menu& menu, int flags) override {
    if (!picks.empty()) {
      queueMenuPick(picks.front());
      picks.pop_front();
    }
    return HeadlessFrontEnd::popupMenu(form, menu, flags);
  }
};

class Scenario;
using Handler = void (Scenario::*)(Args);

// minArgs and maxArgs count the words after the key's own words; the "*" entries count the form
// name as an argument.
struct CommandEntry {
  std::string_view key;  // the command word, or "expect X", "print X", "server X" ("*": a form)
  std::size_t minArgs;
  std::size_t maxArgs;
  Handler run;
};

// Which server a "server", "portal" or "mirror N" command acts on.
enum Role { kNoServer = -1, kDataServer = 0, kPortal = 1, kMirror1 = 2, kMirror2 = 3 };

// args views the words of the script's Command, so a Resolved is valid only while that Script
// lives.
struct Resolved {
  const CommandEntry* entry = nullptr;
  Args args;
  Role role = kNoServer;
};

// One per script: it owns every service, server, folder and front end for that scenario and gives
// them back in tearDown.
class Scenario {
 public:
  Scenario(const RunnerOptions& options, std::string name, std::ostream& out)
      : options_(options), name_(std::move(name)), out_(out) {}
  // The destructor also tears down, which covers a run that ended by an exception. live_ makes the
  // second call do nothing.
  ~Scenario() { tearDown(); }
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // True when every expectation held.
  bool run(const Script& script, const std::string& keepDir);
  static const std::vector<CommandEntry>& commandTable();

 private:
  static std::optional<Resolved> resolve(const Command& cmd, ScriptError* error);

  void setUp();
  void tearDown();
  void report(int line, const std::string& expected, const std::string& got);
  void fail(const std::string& expected, const std::string& got) { report(line_, expected, got); }
  void checkBoxes();
  // Drawn (--qt): the control whose widget has a shown window's focus is the model's focus on
  // that form; each shown form (or `form` alone) checked, the first difference throws.
  void checkWindowFocus(const forms::Form* form = nullptr);
  // Called in setUp and again by start, so forms registered at start are there as well.
  void registerWindows() const {
    if (options_.program.registerWindows) options_.program.registerWindows();
  }
  tools::DataServer& server() const;
  tools::JapanNow japanNow() const;
  std::string path(const std::string& name) const;
  std::string withAddresses(std::string arg) const;
  // A failed automation result stops the scenario with the result's message.
  void act(const ua::Result& r) const {
    if (r.failed()) throw Abort{command_ + " to run", r.message};
  }
  forms::Form* registeredForm(const std::string& name) const;
  // The loaded form a command acts on; a form not loaded ends the scenario.
  forms::Form& loadedForm(const std::string& name) const;
  // Before start an empty form list does not count as ended, because no form was ever shown.
  bool ended() const { return forms::programEnding() || (started_ && forms::loadedForms().empty()); }

  // --- setup ---
  void clock(Args a);
  void advance(Args a);
  void seed(Args a);
  void otherInstance(Args a);
  void folderLength(Args a);
  void file(Args a);
  void fileBytes(Args a);
  void remove(Args a);
  void history(Args a);
  void tick(Args a);
  void fileDialog(Args a);
  void serverPage(Args a);
  void serverTable(Args a);
  void serverStatus(Args a);
  void serverDate(Args a);
  void serverDown(Args a);
  void serverUp(Args a);
  void state(Args a);
  void prop(Args a);
  void items(Args a);
  void call(Args a);
  void answer(Args a);
  void start(Args a);
  // --- actions ---
  ua::Result performGesture(const ua::Gesture& g);
  void gesture(const ua::Gesture& g) { act(performGesture(g)); }
  ua::Gesture gestureOn(Args a, ua::Gesture::Kind kind, int button) const;
  void cellGesture(Args a, ua::Gesture::Kind kind, int button);
  void mouse(Args a, int button, bool doubleClick);
  void click(Args a) { mouse(a, forms::kLeftButton, false); }
  void rclick(Args a) { mouse(a, forms::kRightButton, false); }
  void dblclick(Args a) { mouse(a, forms::kLeftButton, true); }
  void mousedown(Args a);
  void mouseup(Args a);
  void key(Args a);
  void keycode(Args a);
  void paste(Args a);
  void press(Args a);
  ua::Result pressOn(forms::Form& form, int code, int shift);
  void set(Args a);
  void cell(Args a);
  void rcell(Args a);
  void dblcell(Args a);
  void drag(Args a);
  void row(Args a);
  void dblrow(Args a);
  void hover(Args a);
  void alt(Args a);
  void menu(Args a);
  void close(Args a);
  void pump(Args a);
  void when(Args a);
  void onPump();
  void firePumpTriggers();
  void checkFileDialogs();
  // --- expectations ---
  void expectMsgbox(Args a);
  void expectNoMsgbox(Args a);
  void expectProperty(Args a);
  void expectFormState(Args a, std::string_view wanted);
  void expectLoaded(Args a) { expectFormState(a, "loaded"); }
  void expectUnloaded(Args a) { expectFormState(a, "unloaded"); }
  void expectVisible(Args a) { expectFormState(a, "visible"); }
  void expectHidden(Args a) { expectFormState(a, "hidden"); }
  void expectFile(Args a);
  void expectFileSize(Args a);
  void expectNoFile(Args a);
  void expectFileMatches(Args a);
  void expectState(Args a);
  void expectEnded(Args a);
  void expectRunning(Args a);
  void expectClipboard(Args a);
  void expectFocus(Args a);
  void expectTabWalk(Args a);
  void expectFileDialog(Args a);
  void expectRequests(Args a);
  void expectWhole(Args a);
  void printProperty(Args a);
  void printState(Args a);
  void printFile(Args a);

  const RunnerOptions& options_;
  std::string name_;
  std::ostream& out_;
  std::unique_ptr<ProgramFolder> folder_;
  std::shared_ptr<TestClock> clock_;
  std::shared_ptr<SeededRandom> random_;
  std::unique_ptr<ScriptFrontEnd> ui_;
  // Under --qt the command handlers run through it, and gestures, keys, focus and covering are
  // judged by it.
  std::unique_ptr<forms::FrontEnd> drawing_;  // --qt: the front end that draws, answered by ui_
  // Setup and expectation commands act on these, and withAddresses writes their addresses into
  // arguments.
  std::unique_ptr<tools::LoopbackServers> servers_;
  std::shared_ptr<const tools::DrawBook> book_;
  // Line and text of the command running now, used by fail and in Abort messages.
  int line_ = 0;
  std::string command_;
  // The server the current command names, set per command from its Resolved and read by server().
  Role role_ = kNoServer;
  int failures_ = 0;
  bool started_ = false;
  // True from setUp until tearDown, so tearDown runs once whichever way the scenario ends.
  bool live_ = false;
  std::size_t boxesChecked_ = 0;  // boxes looked at for a missing or unfitting answer
  std::size_t boxesMatched_ = 0;  // boxes matched by expect msgbox / no-msgbox
  // Index of the next pop-up `menu` may match; pop-ups that were given no pick are skipped past.
  std::size_t popupsMatched_ = 0;
  std::size_t dialogsChecked_ = 0;  // file dialogs looked at for a missing answer
  std::size_t dialogsMatched_ = 0;  // file dialogs matched by expect file-dialog
  long long tick_ = 0;              // seconds the clock moves at each pump turn
  // `when` lines: a click made inside the program's pumps once a property reads a value, as
  // input that arrives while a long loop runs (the stop command of a run).
  struct PumpTrigger {
    // Script line of the `when`, used when its click fails or it never fires.
    int line = 0;
    std::string form, control, property, value, clickForm, clickControl;
    // Set when the click is made, so each trigger clicks at most once.
    bool fired = false;
  };
  std::vector<PumpTrigger> triggers_;
  // --times: each command's wall time.
  struct Timing {
    int line = 0;
    std::string command;
    double ms = 0;
  };
  std::vector<Timing> times_;
  void printTimes();
};

// "expect *" and "print *" catch the property forms whose first word is a form name. The "server
// X" keys serve the portal and mirrors too, and kAny is the open upper count.
const std::vector<CommandEntry>& Scenario::commandTable() {
  constexpr std::size_t kAny = 1u << 20;
  static const std::vector<CommandEntry> table = {
      {"clock", 2, 2, &Scenario::clock},
      {"advance", 1, 1, &Scenario::advance},
      {"seed", 1, 1, &Scenario::seed},
      {"folder-length", 1, 1, &Scenario::folderLength},
      {"other-instance", 0, 0, &Scenario::otherInstance},
      {"file", 2, 2, &Scenario::file},
      {"file-bytes", 2, 2, &Scenario::fileBytes},
      {"remove", 1, 1, &Scenario::remove},
      {"history", 1, 1, &Scenario::history},
      {"tick", 1, 1, &Scenario::tick},
      {"file-dialog", 1, 1, &Scenario::fileDialog},
      {"server page", 2, 2, &Scenario::serverPage},
      {"server table", 2, kAny, &Scenario::serverTable},
      {"server status", 2, 2, &Scenario::serverStatus},
      {"server date", 1, 1, &Scenario::serverDate},
      {"server down", 0, 0, &Scenario::serverDown},
      {"server up", 0, 0, &Scenario::serverUp},
      {"state", 2, 2, &Scenario::state},
      {"prop", 4, 4, &Scenario::prop},
      {"items", 2, kAny, &Scenario::items},
      {"call", 1, 1, &Scenario::call},
      {"answer", 1, 2, &Scenario::answer},
      {"start", 0, 0, &Scenario::start},
      {"click", 2, 2, &Scenario::click},
      {"rclick", 2, 2, &Scenario::rclick},
      {"dblclick", 2, 2, &Scenario::dblclick},
      {"mousedown", 3, 3, &Scenario::mousedown},
      {"mouseup", 3, 3, &Scenario::mouseup},
      {"key", 3, 3, &Scenario::key},
      {"keycode", 3, 3, &Scenario::keycode},
      {"paste", 3, 3, &Scenario::paste},
      {"press", 2, 2, &Scenario::press},
      {"set", 3, 3, &Scenario::set},
      {"cell", 4, 4, &Scenario::cell},
      {"rcell", 4, 4, &Scenario::rcell},
      {"dblcell", 4, 4, &Scenario::dblcell},
      {"drag", 6, 6, &Scenario::drag},
      {"row", 3, 3, &Scenario::row},
      {"dblrow", 3, 3, &Scenario::dblrow},
      {"hover", 2, 4, &Scenario::hover},
      {"alt", 2, 2, &Scenario::alt},
      {"menu", 1, 1, &Scenario::menu},
      {"close", 1, 1, &Scenario::close},
      {"pump", 0, 1, &Scenario::pump},
      {"when", 7, 7, &Scenario::when},
      {"expect msgbox", 2, 2, &Scenario::expectMsgbox},
      {"expect no-msgbox", 0, 0, &Scenario::expectNoMsgbox},
      {"expect *", 4, 4, &Scenario::expectProperty},
      {"expect loaded", 1, 1, &Scenario::expectLoaded},
      {"expect unloaded", 1, 1, &Scenario::expectUnloaded},
      {"expect visible", 1, 1, &Scenario::expectVisible},
      {"expect hidden", 1, 1, &Scenario::expectHidden},
      {"expect file", 2, 2, &Scenario::expectFile},
      {"expect file-size", 2, 2, &Scenario::expectFileSize},
      {"expect no-file", 1, 1, &Scenario::expectNoFile},
      {"expect file-matches", 2, 2, &Scenario::expectFileMatches},
      {"expect state", 2, 2, &Scenario::expectState},
      {"expect ended", 0, 0, &Scenario::expectEnded},
      {"expect running", 0, 0, &Scenario::expectRunning},
      {"expect clipboard", 1, 1, &Scenario::expectClipboard},
      {"expect focus", 2, 2, &Scenario::expectFocus},
      {"expect tab-walk", 1, 1, &Scenario::expectTabWalk},
      {"expect file-dialog", 2, 2, &Scenario::expectFileDialog},
      {"expect server requests", 2, 2, &Scenario::expectRequests},
      {"expect whole", 1, 1, &Scenario::expectWhole},
      {"print *", 3, 3, &Scenario::printProperty},
      {"print state", 1, 1, &Scenario::printState},
      {"print file", 1, 1, &Scenario::printFile},
  };
  return table;
}

// "expect mirror 2 requests /sogo.html 3": the server word moves to verb, "2" gives kMirror2, and
// group becomes "expect server". The key "expect server requests" is then found and leaves two
// arguments.
std::optional<Resolved> Scenario::resolve(const Command& cmd, ScriptError* error) {
  auto find = [](std::string_view key) -> const CommandEntry* {
    for (const auto& s : commandTable())
      if (s.key == key) return &s;
    return nullptr;
  };
  auto namesServer = [](std::string_view w) { return w == "server" || w == "portal" || w == "mirror"; };
  std::string verb = cmd.words[0];
  Args rest = Args(cmd.words).subspan(1);
  Resolved r;
  std::string group = verb;
  // An expectation about a server names the server first: "expect mirror 1 requests ...".
  if (verb == "expect" && !rest.empty() && namesServer(rest[0])) {
    verb = rest[0];
    rest = rest.subspan(1);
  }
  if (namesServer(verb)) {
    if (verb == "mirror") {
      // "mirror" alone, or followed by anything but 1 or 2, is a script error.
      if (rest.empty() || (rest[0] != "1" && rest[0] != "2")) {
        *error = {cmd.line, "mirror 1 or mirror 2", commandText(cmd)};
        return std::nullopt;
      }
      r.role = rest[0] == "1" ? kMirror1 : kMirror2;
      rest = rest.subspan(1);
    } else {
      r.role = verb == "server" ? kDataServer : kPortal;
    }
    group = group == "expect" ? "expect server" : "server";
  }
  // For "expect frmMain lbl caption x" no key "expect frmMain" exists, so "expect *" is taken with
  // the form name still among the arguments.
  if (group == "server" || group == "expect server" || group == "expect" || group == "print") {
    const std::string sub = rest.empty() ? std::string() : rest[0];
    r.entry = find(group + " " + sub);
    if (r.entry) {
      rest = rest.subspan(1);
    } else if (group == "expect" || group == "print") {
      r.entry = find(group + " *");
    }
  } else {
    r.entry = find(verb);
  }
  if (!r.entry) {
    *error = {cmd.line, "a command", commandText(cmd)};
    return std::nullopt;
  }
  // Count wording: 2..kAny reads "2 or more", 1..2 reads "1 or 2", 0..1 reads "0 or 1".
  if (rest.size() < r.entry->minArgs || rest.size() > r.entry->maxArgs) {
    std::string count = std::to_string(r.entry->minArgs);
    if (r.entry->maxArgs != r.entry->minArgs)
      count += r.entry->maxArgs > r.entry->minArgs + 1 ? " or more" : " or " + std::to_string(r.entry->maxArgs);
    std::string key(r.entry->key);
    // A "*" key is named without its "*" in the message, as "expect" or "print".
    if (key.ends_with(" *")) key.resize(key.size() - 2);
    *error = {cmd.line, count + " argument(s) after " + key, std::to_string(rest.size()) + " in " + commandText(cmd)};
    return std::nullopt;
  }
  r.args = rest;
  return r;
}

// Flushed at once, so each failure appears in order with the scenario's printed values; it also
// counts the failure.
void Scenario::report(int line, const std::string& expected, const std::string& got) {
  out_ << name_ << ":" << line << ": expected " << expected << ", got " << got << "\n" << std::flush;
  ++failures_;
}

bool Scenario::run(const Script& script, const std::string& keepDir) {
  bool valid = script.errors.empty();
  for (const auto& e : script.errors) report(e.line, e.expected, e.got);
  std::vector<Resolved> resolved;
  for (const auto& cmd : script.commands) {
    ScriptError error;
    if (auto r = resolve(cmd, &error)) {
      resolved.push_back(*r);
    } else {
      report(error.line, error.expected, error.got);
      valid = false;
    }
  }
  if (!valid) return false;

  try {
    setUp();
  } catch (const std::exception& e) {
    report(0, "a program folder, services and loopback servers for the scenario", e.what());
    return false;
  }
  const auto& cmds = script.commands;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    line_ = cmds[i].line;
    command_ = commandText(cmds[i]);
    role_ = resolved[i].role;
    // A pop-up menu blocks while it is up, so the picks that follow an action are handed to
    // the front end before the action runs; `menu` then checks what was picked.
    if (cmds[i].words[0] != "menu")
      for (std::size_t j = i + 1; j < cmds.size() && cmds[j].words[0] == "menu"; ++j)
        ui_->picks.push_back(cmds[j].words[1]);
    bool stop = false;
    const auto began = std::chrono::steady_clock::now();
    try {
      std::vector<std::string> args;
      // Addresses are substituted only now: the loopback ports exist only after setUp, and
      // resolution works on the raw words.
      for (const std::string& arg : resolved[i].args) args.push_back(withAddresses(arg));
      const Handler handler = resolved[i].entry->run;
      // Under --qt the handler runs inside the drawing front end's deliver, which throws back out
      // what the handler threw.
      if (drawing_ && options_.drawing.deliver)
        options_.drawing.deliver(*drawing_, [&] { (this->*handler)(args); });
      else
        (this->*handler)(args);
      // Control returns to the event loop: what the command changed is drawn.
      if (drawing_ && options_.drawing.settle) options_.drawing.settle(*drawing_);
      // Throws an Abort when a shown window's focus and the model's disagree, and that stops the
      // scenario at this command.
      checkWindowFocus();
    } catch (const Abort& a) {
      fail(a.expected, a.got);
      stop = true;
    } catch (const std::exception& e) {
      fail(command_ + " to run", std::string("an exception: ") + e.what());
      stop = true;
    }
    // Timed even for a command that failed, so a slow failing command still shows in --times.
    if (options_.times)
      times_.push_back({line_, command_,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()});
    // Picks that no pop-up took are dropped, so they cannot reach a pop-up of a later command.
    ui_->picks.clear();
    // Runs after every command, the stopping one included, so boxes and dialogs it showed are
    // still checked.
    checkBoxes();
    checkFileDialogs();
    if (options_.afterCommand) options_.afterCommand(line_);
    if (stop) break;
  }
  // A `when` that never fired is a failure reported at its own line.
  for (const PumpTrigger& t : triggers_)
    if (!t.fired)
      report(t.line, "a pump while " + t.form + "." + t.control + " " + t.property + " read " + quote(t.value), "none");
  // The folder is copied before tearDown removes it. runMain passes keepDir only with the last
  // file.
  if (!keepDir.empty() && folder_) {
    try {
      copyContents(folder_->path(), keepDir);
    } catch (const std::exception& e) {
      report(line_, "the program folder kept in " + keepDir, e.what());
    }
  }
  tearDown();
  if (options_.times) printTimes();
  return failures_ == 0;
}

// The five slowest commands, slowest first: FILE:LINE: MS ms COMMAND.
void Scenario::printTimes() {
  constexpr std::size_t kShown = 5;
  std::vector<Timing> slowest = times_;
  const std::size_t n = std::min(kShown, slowest.size());
  std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n), slowest.end(),
                    [](const Timing& a, const Timing& b) { return a.ms > b.ms; });
  char ms[32];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(ms, sizeof ms, "%.1f", slowest[i].ms);
    out_ << name_ << ":" << slowest[i].line << ": " << ms << " ms " << slowest[i].command << "\n";
  }
  out_ << std::flush;
}

// The forms, state and hooks are reset first, then the front end the forms talk to is installed.
// The drawing front end is made from that scripted one. The windows are registered last, once the
// folder, services and servers they may read are in place.
void Scenario::setUp() {
  live_ = true;
  forms::resetForms();
  resetState();
  resetModuleHooks();
  endpoints::resetAll();
  ui_ = std::make_unique<ScriptFrontEnd>();
  forms::setFrontEnd(ui_.get());
  if (options_.drawing) drawing_ = options_.drawing.make(*ui_);  // installs itself

  folder_ = std::make_unique<ProgramFolder>();
  for (const char* name : kShippedFiles) {
    const auto bytes = files::readBytes(options_.dataDir + "/" + name);
    if (!bytes) throw std::runtime_error(options_.dataDir + "/" + name + " cannot be read");
    if (!files::writeBytesAtomic(folder_->path() + name, *bytes))
      throw std::runtime_error("cannot write " + folder_->path() + name);
  }
  book_ = bundledDraws(options_.dataDir);

  // The clock stands still until clock, advance or tick moves it.
  clock_ = std::make_shared<TestClock>(*DateTime::fromParts(2024, 1, 10, 14, 0, 0));
  random_ = std::make_shared<SeededRandom>(1);
  Services& s = services();
  s.clock = clock_;
  s.random = random_;
  s.http = makeCurlHttp();
  s.desktop = std::make_shared<RecordingDesktop>();
  s.instanceLock = std::make_shared<FakeInstanceLock>();
  s.programFolder = folder_->path();
  // Where the program's start-up puts it; procedures run by `call` before `start` need it.
  g.gAppFolder = folder_->path();

  // The servers listen first. Each site is then given the clock through japanNow, so moving the
  // scenario's clock moves the servers' dates and latest draws too.
  servers_ = std::make_unique<tools::LoopbackServers>();
  if (!servers_->start()) throw std::runtime_error("a loopback server cannot listen");
  const tools::JapanNow now = japanNow();
  tools::serveDataServerSite(servers_->dataServer, book_, now);
  tools::servePortalSite(servers_->portal, now);
  tools::serveMirrorSite(servers_->mirror1, book_, now);
  tools::serveMirrorSite(servers_->mirror2, book_, now);
  // The notices page every scenario starts with; a `server page /memocopy/ ...` line replaces it.
  servers_->dataServer.setPage("/memocopy/", kDefaultNotice);
  // onPump runs inside every pump the program makes, which is how tick and when take effect during
  // the program's own loops.
  ui_->setPumpHook([this] { onPump(); });

  registerWindows();
}

// The servers go before the HTTP service, and the program folder is removed with folder_. The
// scripted front end goes last, after the drawing front end that answers to it.
void Scenario::tearDown() {
  if (!live_) return;
  live_ = false;
  drawing_.reset();  // its windows go while the forms they draw are still there
  forms::resetForms();
  resetState();
  resetModuleHooks();
  servers_.reset();
  Services& s = services();
  s.programFolder.clear();
  s.http.reset();
  folder_.reset();
  ui_.reset();
}

// A box counts once, through boxesChecked_. It fails when no answer was queued for it, or when it
// took a queued answer that did not fit it. Either report names the answer the program got.
void Scenario::checkBoxes() {
  const auto& boxes = ui_->messageBoxes();
  for (; boxesChecked_ < boxes.size(); ++boxesChecked_) {
    const auto& box = boxes[boxesChecked_];
    const std::string shown = "message box " + std::to_string(box.style) + " " + quote(box.text);
    std::optional<forms::MsgResult> given;
    if (boxesChecked_ < ui_->given.size()) given = ui_->given[boxesChecked_];
    if (!box.answered)
      fail("an answer queued for " + shown, "none (the program got " + answerName(box.answer) + ")");
    else if (!box.fits && given)
      fail("a box taking the answer " + answerName(*given),
           shown + " (the program got " + answerName(box.answer) + ")");
  }
}

// Each dialog is looked at once. One shown with nothing queued is a failure, the program having
// got Cancel.
void Scenario::checkFileDialogs() {
  const auto& dialogs = ui_->fileDialogs();
  for (; dialogsChecked_ < dialogs.size(); ++dialogsChecked_)
    if (!dialogs[dialogsChecked_].answered)
      fail("an answer queued for the " + dialogKindName(dialogs[dialogsChecked_].kind) + " file dialog " +
               quote(dialogs[dialogsChecked_].filter),
           "none (the program got Cancel)");
}

// kNoServer falls to the data server, like kDataServer.
tools::DataServer& Scenario::server() const {
  switch (role_) {
    case kPortal: return servers_->portal;
    case kMirror1: return servers_->mirror1;
    case kMirror2: return servers_->mirror2;
    default: return servers_->dataServer;
  }
}

// Captures the clock's shared pointer, so a server holding the function keeps the TestClock alive.
tools::JapanNow Scenario::japanNow() const {
  return [clock = clock_] { return clock->now(); };
}

// "{server}", "{portal}", "{mirror1}" and "{mirror2}" become the servers' addresses, so that
// a script can write them where the program reads an address (user1.txt).
std::string Scenario::withAddresses(std::string arg) const {
  // Most arguments hold no brace and are returned without any replacing.
  if (arg.find('{') == std::string::npos) return arg;
  const std::pair<const char*, const tools::DataServer*> kNames[] = {{"{server}", &servers_->dataServer},
                                                                     {"{portal}", &servers_->portal},
                                                                     {"{mirror1}", &servers_->mirror1},
                                                                     {"{mirror2}", &servers_->mirror2}};
  for (const auto& [name, server] : kNames) arg = text::replaceAll(arg, name, server->baseUrl());
  return arg;
}

// Turns ProgramFolder's invalid_argument into an Abort naming the rejected name.
std::string Scenario::path(const std::string& name) const {
  try {
    return folder_->file(name);
  } catch (const std::invalid_argument&) {
    throw Abort{"a file name inside the program folder", quote(name)};
  }
}

// ua::findForm gives null when the form is not loaded, and the command then aborts.
forms::Form& Scenario::loadedForm(const std::string& name) const {
  forms::Form* form = ua::findForm(name);
  if (!form) throw Abort{command_ + " to run", name + " is not loaded"};
  return *form;
}

// Unlike loadedForm it finds a form whether loaded or not; only a name the program lacks aborts.
forms::Form* Scenario::registeredForm(const std::string& name) const {
  forms::Form* f = forms::formNamed(name);
  if (!f) throw Abort{"a form of the program", "no such form " + name};
  return f;
}

// --- setup ---------------------------------------------------------------------------------------

void Scenario::clock(Args a) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string both = a[0] + " " + a[1];
  std::optional<DateTime> t;
  if (std::sscanf(both.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6)
    t = DateTime::fromParts(y, mo, d, h, mi, s);
  if (!t) throw Abort{"a time YYYY-MM-DD HH:MM:SS", quote(both)};
  clock_->set(*t);
}

// Forward only, up to 2^40 seconds.
void Scenario::advance(Args a) { clock_->advance(integerArg(a[0], "a number of seconds (0 or more)", 0, 1LL << 40)); }

// Read as unsigned 64-bit, so a sign or any trailing character is rejected.
void Scenario::seed(Args a) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), v);
  if (ec != std::errc() || end != a[0].data() + a[0].size()) throw Abort{"a seed 0 or more", quote(a[0])};
  random_->seed(v);
}

// Another instance of the program already holds the program folder's lock.
void Scenario::otherInstance(Args) {
  // Acts only when the lock is the FakeInstanceLock setUp installed.
  if (auto lock = std::dynamic_pointer_cast<FakeInstanceLock>(services().instanceLock))
    lock->otherInstanceRunning = true;
}

// The new folder is made and filled before the swap; the assignment then destroys the old one,
// removing it. gAppFolder is moved only when it pointed at the old folder.
void Scenario::folderLength(Args a) {
  const auto n = static_cast<std::size_t>(integerArg(
      a[0], "a folder length from " + std::to_string(ProgramFolder::kMinLength) + " to " +
                std::to_string(ProgramFolder::kMaxLength),
      ProgramFolder::kMinLength, ProgramFolder::kMaxLength));
  auto next = std::make_unique<ProgramFolder>(n);
  next->copyFrom(folder_->path());
  const bool followed = g.gAppFolder == folder_->path();
  folder_ = std::move(next);
  services().programFolder = folder_->path();
  if (followed) g.gAppFolder = folder_->path();
}

// The CP932 check comes first. Parent folders are made, so "sub/a.txt" works.
void Scenario::file(Args a) {
  const std::string p = path(a[0]);
  if (!text::fitsCp932(a[1])) throw Abort{"a text CP932 can hold", quote(a[1])};
  std::filesystem::create_directories(std::filesystem::path(p).parent_path());
  if (!files::writeText(p, a[1])) throw Abort{command_ + " to run", "the file cannot be written"};
}

void Scenario::fileBytes(Args a) {
  const std::string p = path(a[0]);
  std::filesystem::create_directories(std::filesystem::path(p).parent_path());
  if (!files::writeBytesAtomic(p, bytesFromHex(a[1]))) throw Abort{command_ + " to run", "the file cannot be written"};
}

// "." and "./" pass path() but name the folder itself, so they are refused here. A folder is
// removed with its contents, and remove_all removing nothing counts as failure. A file that cannot
// be removed is reported as missing.
void Scenario::remove(Args a) {
  namespace fs = std::filesystem;
  const std::string p = path(a[0]);
  const std::string inside = fs::path(a[0]).lexically_normal().string();
  if (inside == "." || inside == "./") throw Abort{"a file or folder inside the program folder", quote(a[0])};
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    if (fs::remove_all(p, ec) == 0 || ec) throw Abort{command_ + " to run", "the folder cannot be removed"};
    return;
  }
  if (!files::remove(p)) throw Abort{"a file " + a[0] + " to remove", "none"};
}

// upTo gives the draws oldest first, and reverse iteration writes them newest first, one CR
// LF-ended record each. 0 writes an empty file.
void Scenario::history(Args a) {
  const int count = static_cast<int>(integerArg(a[0], "a number of draws (0 or more)", 0, 32767));
  const auto draws = book_->upTo(count);
  std::string body;
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) body += tools::drawRecord(*it) + "\r\n";
  if (!files::writeText(path(std::string(kDrawHistoryFileName)), body))
    throw Abort{command_ + " to run", "the file cannot be written"};
}

// Every pump turn moves the clock, so that a wait for a later time ends.
void Scenario::tick(Args a) { tick_ = integerArg(a[0], "a number of seconds (0 or more)", 0, 1LL << 30); }

// "cancel" in any case queues a Cancel; any other word must be a name inside the folder and is
// queued as its full path.
void Scenario::fileDialog(Args a) {
  if (lower(a[0]) == "cancel")
    ui_->queueFileDialog(std::nullopt);
  else
    ui_->queueFileDialog(path(a[0]));
}

void Scenario::serverPage(Args a) {
  checkServerPath(a[0]);
  if (!server().setPage(a[0], a[1])) throw Abort{"a page CP932 can hold", quote(a[1])};
}

// server table PATH ROWS [one-digit] [lower] [no-check] [br TEXT] [length N]
void Scenario::serverTable(Args a) {
  checkServerPath(a[0]);
  tools::TableRows rows;
  if (a[1].starts_with("latest")) {
    const std::string_view offset = std::string_view(a[1]).substr(6);
    const auto n = toInteger(offset);
    if (!offset.empty() && (!n || (offset[0] != '+' && offset[0] != '-')))
      throw Abort{"latest, latest-N or latest+N", quote(a[1])};
    rows.offset = static_cast<int>(n.value_or(0));
  } else {
    rows.count = static_cast<int>(integerArg(a[1], "a number of rows, latest, latest-N or latest+N", 0, 100000));
  }
  tools::TableStyle style;
  for (std::size_t i = 2; i < a.size(); ++i) {
    const std::string& word = a[i];
    const bool takesValue = word == "br" || word == "length";
    // br and length take the next word as their value, so they cannot end the line.
    if (takesValue && i + 1 >= a.size()) throw Abort{"a value after " + word, "the end of the line"};
    if (word == "one-digit")
      style.oneDigit = true;
    else if (word == "lower")
      style.lowerTags = true;
    else if (word == "no-check")
      style.checkRecord = false;
    else if (word == "br")
      style.rowEnd = a[++i];
    else if (word == "length")
      style.bodyLength = static_cast<int>(integerArg(a[++i], "a body length (0 or more)", 0, 10000000));
    else
      throw Abort{"a table option one-digit, lower, no-check, br TEXT or length N", quote(word)};
  }
  // The row end is checked only after all options, so the default <BR> is checked too.
  if (!text::fitsCp932(style.rowEnd)) throw Abort{"a text CP932 can hold", quote(style.rowEnd)};
  tools::serveTable(server(), a[0], book_, japanNow(), rows, style);
}

void Scenario::serverStatus(Args a) {
  checkServerPath(a[0]);
  server().setStatus(a[0], static_cast<int>(integerArg(a[1], "an HTTP status 100 to 599", 100, 599)));
}

// "none" drops the header. A signed or unsigned integer is an offset from the scenario clock,
// worked out at each answer: -60 gives a minute before the clock. Any other word is sent as the
// header text.
void Scenario::serverDate(Args a) {
  if (a[0] == "none") {
    server().setDateNone();
  } else if (const auto offset = toInteger(a[0])) {
    server().setDateSource([now = japanNow(), seconds = *offset] {
      return std::optional<std::string>(tools::httpDate(now().addSeconds(seconds)));
    });
  } else {
    server().setDateText(a[0]);
  }
}

void Scenario::serverDown(Args) { server().takeDown(); }

void Scenario::serverUp(Args) {
  if (!server().bringUp()) throw Abort{command_ + " to run", "the server cannot listen again"};
}

// The variable name is checked before the value, so each gets its own message.
void Scenario::state(Args a) {
  if (!parseVariableRef(a[0])) throw Abort{"a variable of the program", quote(a[0])};
  if (!setVariable(a[0], a[1])) throw Abort{"a value " + a[0] + " can take", quote(a[1])};
}

void Scenario::prop(Args a) { act(ua::write(a[0], a[1], a[2], a[3])); }

void Scenario::items(Args a) {
  act(ua::setItems(a[0], a[1], std::vector<std::string>(a.begin() + 2, a.end())));
}

// Runs the procedure at once, within this command.
void Scenario::call(Args a) {
  const auto& table = procedures();
  const auto it = table.find(a[0]);
  if (it == table.end()) throw Abort{"a procedure of the shared module without arguments", a[0]};
  it->second();
}

// Answers are appended, so they serve the boxes in the order the answer lines ran. COUNT runs from
// 1 to 10000 and defaults to 1.
void Scenario::answer(Args a) {
  const auto r = answerNamed(a[0]);
  if (!r) throw Abort{"an answer yes, no, cancel or ok", quote(a[0])};
  const long long count = a.size() > 1 ? integerArg(a[1], "a count of 1 or more", 1, 10000) : 1;
  for (long long i = 0; i < count; ++i) ui_->answers.push_back(*r);
}

// started_ is set before the form shows, so ended() already counts the start even if showing it
// unloads every form. One pump follows the show.
void Scenario::start(Args) {
  registerWindows();
  forms::Form* main = forms::formNamed(options_.program.startForm);
  const std::string& name = options_.program.startForm;
  if (!main) throw Abort{"a form " + name + " to start", "no such form " + name};
  started_ = true;
  main->show();
  forms::doEvents();
}

// --- actions ---------------------------------------------------------------------------------------

// Headless, through the automation surface; under a drawing front end, as its mouse input at
// the gesture's place on screen, where a control lying over that place takes it.
ua::Result Scenario::performGesture(const ua::Gesture& g) {
  return drawing_ && options_.drawing.gesture ? options_.drawing.gesture(*drawing_, g) : ua::perform(g);
}

ua::Gesture Scenario::gestureOn(Args a, ua::Gesture::Kind kind, int button) const {
  ua::Gesture g;
  g.kind = kind;
  g.form = a[0];
  g.control = a[1];
  g.pointer.button = button;
  return g;
}

// twice makes a DoubleClick gesture; otherwise a Click with the given button.
void Scenario::mouse(Args a, int button, bool twice) {
  gesture(gestureOn(a, twice ? ua::Gesture::Kind::DoubleClick : ua::Gesture::Kind::Click, button));
}

void Scenario::mousedown(Args a) { gesture(gestureOn(a, ua::Gesture::Kind::Press, buttonArg(a[2]))); }

void Scenario::mouseup(Args a) { gesture(gestureOn(a, ua::Gesture::Kind::Release, buttonArg(a[2]))); }

void Scenario::key(Args a) { act(ua::typeText(a[0], a[1], a[2])); }

void Scenario::keycode(Args a) { act(ua::pressKey(a[0], a[1], keyCodeArg(a[2]))); }

void Scenario::paste(Args a) { act(ua::paste(a[0], a[1], a[2])); }

// The text is split at each '+' that is not its last character. "Ctrl+Shift+Tab" gives Ctrl and
// Shift with key Tab. "a" gives the code of 'A', and "7" the code of '7'. Names and numbers go
// through keyCodeArg.
void Scenario::press(Args a) {
  forms::Form& form = loadedForm(a[0]);
  // "Ctrl+Shift+Tab": the modifiers, then a key name, a letter or a digit.
  int shift = 0;
  std::string_view rest = a[1];
  for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();
       rest.remove_prefix(plus + 1)) {
    const std::string modifier = lower(rest.substr(0, plus));
    if (modifier == "shift") shift |= forms::kShiftKey;
    else if (modifier == "ctrl") shift |= forms::kCtrlKey;
    else if (modifier == "alt") shift |= forms::kAltKey;
    else throw Abort{"a modifier Shift, Ctrl or Alt", quote(a[1])};
  }
  int code = 0;
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
    code = std::toupper(static_cast<unsigned char>(rest[0]));
  else
    code = keyCodeArg(rest);
  act(pressOn(form, code, shift));
}

// The drawing front end, when it handles keys, takes the key through its windows; headless,
// automation presses it on the form.
ua::Result Scenario::pressOn(forms::Form& form, int code, int shift) {
  if (drawing_ && options_.drawing.key) return options_.drawing.key(*drawing_, form, code, shift);
  return ua::pressKey(form, code, shift);
}

void Scenario::set(Args a) { act(ua::setValue(a[0], a[1], a[2])); }

void Scenario::cellGesture(Args a, ua::Gesture::Kind kind, int button) {
  ua::Gesture g = gestureOn(a, kind, button);
  g.pointer.row = indexArg(a[2], "a row");
  g.pointer.col = indexArg(a[3], "a column");
  gesture(g);
}

void Scenario::cell(Args a) { cellGesture(a, ua::Gesture::Kind::ClickCell, forms::kLeftButton); }

void Scenario::rcell(Args a) { cellGesture(a, ua::Gesture::Kind::ClickCell, forms::kRightButton); }

void Scenario::dblcell(Args a) { cellGesture(a, ua::Gesture::Kind::DoubleClickCell, forms::kLeftButton); }

// The start cell is kept in pointer and the end cell in toRow and toCol, always with the left
// button.
void Scenario::drag(Args a) {
  ua::Gesture g = gestureOn(a, ua::Gesture::Kind::DragCells, forms::kLeftButton);
  g.pointer.row = indexArg(a[2], "a row");
  g.pointer.col = indexArg(a[3], "a column");
  g.toRow = indexArg(a[4], "a row");
  g.toCol = indexArg(a[5], "a column");
  gesture(g);
}

void Scenario::row(Args a) {
  ua::Gesture g = gestureOn(a, ua::Gesture::Kind::ClickRow, forms::kLeftButton);
  g.pointer.row = indexArg(a[2], "a row");
  gesture(g);
}

void Scenario::dblrow(Args a) {
  ua::Gesture g = gestureOn(a, ua::Gesture::Kind::DoubleClickRow, forms::kLeftButton);
  g.pointer.row = indexArg(a[2], "a row");
  gesture(g);
}

// hover FORM CONTROL [ROW [COL]]: the pointer moves over the control (a list row, a grid cell)
// or, with "", the form's surface, with no button held.
void Scenario::hover(Args a) {
  ua::Gesture g = gestureOn(a, ua::Gesture::Kind::Move, 0);
  if (a.size() > 2) g.pointer.row = indexArg(a[2], "a row");
  if (a.size() > 3) g.pointer.col = indexArg(a[3], "a column");
  gesture(g);
}

// One character as text::len counts it, so one multibyte letter also passes.
void Scenario::alt(Args a) {
  if (text::len(a[1]) != 1) throw Abort{"one access key letter", quote(a[1])};
  act(ua::accessKey(a[0], a[1]));
}

// Pop-ups that were given no pick are skipped. The next one passes only when it got this very pick
// and something was picked. A mismatch lists its items but does not stop the scenario.
void Scenario::menu(Args a) {
  const auto& popups = ui_->popups();
  while (popupsMatched_ < popups.size() && popups[popupsMatched_].request.empty()) ++popupsMatched_;
  if (popupsMatched_ >= popups.size()) {
    fail("a pop-up menu to pick " + a[0] + " from", "no pop-up menu shown");
    return;
  }
  const auto& shown = popups[popupsMatched_++];
  if (shown.request == a[0] && !shown.picked.empty()) return;
  std::string items;
  for (const auto& item : shown.items) items += (items.empty() ? "" : ", ") + item;
  fail("item " + a[0] + " picked from pop-up menu " + shown.menu,
       "no such enabled item (items: " + (items.empty() ? "none" : items) + ")");
}

void Scenario::close(Args a) { act(ua::close(a[0])); }

// At least one pump, at most a million.
void Scenario::pump(Args a) {
  const long long n = a.empty() ? 1 : integerArg(a[0], "a count of 1 or more", 1, 1000000);
  for (long long i = 0; i < n; ++i) forms::doEvents();
}

// when FORM CONTROL PROPERTY VALUE click FORM CONTROL: armed now, fired once, inside a later pump.
void Scenario::when(Args a) {
  if (a[4] != "click") throw Abort{"when FORM CONTROL PROPERTY VALUE click FORM CONTROL", command_};
  triggers_.push_back({line_, a[0], a[1], a[2], a[3], a[5], a[6]});
}

// Inside every pump the program makes: the clock's tick, then the armed clicks.
void Scenario::onPump() {
  if (tick_ > 0) clock_->advance(tick_);
  firePumpTriggers();
}

// A trigger whose form or property cannot be read waits for a later pump. A failed click is
// reported at the `when` line without stopping the scenario.
void Scenario::firePumpTriggers() {
  for (PumpTrigger& t : triggers_) {
    if (t.fired) continue;
    const auto v = ua::read(t.form, t.control, t.property);
    if (!v || *v != t.value) continue;
    t.fired = true;
    ua::Gesture g;
    g.form = t.clickForm;
    g.control = t.clickControl;
    const ua::Result r = performGesture(g);
    if (r.failed()) report(t.line, "the click of when to run", r.message);
  }
}

// --- expectations ------------------------------------------------------------------------------------

void Scenario::expectMsgbox(Args a) {
  const long long style = integerArg(a[0], "a message box style", 0, 0xFFFF);
  const std::string wanted = "msgbox " + a[0] + " " + quote(a[1]);
  const auto& boxes = ui_->messageBoxes();
  if (boxesMatched_ >= boxes.size()) {
    fail(wanted, "no message box");
    return;
  }
  const auto& box = boxes[boxesMatched_++];
  if (box.style != style || box.text != a[1])
    fail(wanted, "msgbox " + std::to_string(box.style) + " " + quote(box.text));
}

// After a failure every box counts as matched, so a later no-msgbox reports only boxes shown after
// it.
void Scenario::expectNoMsgbox(Args) {
  const auto& boxes = ui_->messageBoxes();
  if (boxesMatched_ >= boxes.size()) return;
  const auto& box = boxes[boxesMatched_];
  const std::size_t more = boxes.size() - boxesMatched_ - 1;
  fail("no message box not yet matched", "msgbox " + std::to_string(box.style) + " " + quote(box.text) +
                                             (more ? " and " + std::to_string(more) + " more" : ""));
  boxesMatched_ = boxes.size();
}

// The property's text must equal VALUE exactly. A read error, such as a missing control, is
// reported as what was got.
void Scenario::expectProperty(Args a) {
  std::string error;
  const auto v = ua::read(a[0], a[1], a[2], &error);
  const std::string what = a[0] + (a[1].empty() ? "" : "." + a[1]) + " " + a[2] + " " + quote(a[3]);
  if (!v)
    fail(what, error);
  else if (*v != a[3])
    fail(what, quote(*v));
}

// "loaded" holds for a visible or a hidden form; the others compare with the one state the form is
// in.
void Scenario::expectFormState(Args a, std::string_view wanted) {
  forms::Form* f = registeredForm(a[0]);
  const std::string now = !f->loaded() ? "unloaded" : f->isShown() ? "visible" : "hidden";
  const bool holds = wanted == "loaded" ? f->loaded() : wanted == now;
  if (!holds) fail(a[0] + " " + std::string(wanted), now);
}

// The bytes are compared with the text's CP932 encoding. A different file is decoded for a
// readable difference, or shown as hex bytes when it is not CP932.
void Scenario::expectFile(Args a) {
  const auto want = text::toCp932(a[1]);
  if (!want) throw Abort{"a text CP932 can hold", quote(a[1])};
  const auto bytes = files::readBytes(path(a[0]));
  if (!bytes) {
    fail("file " + a[0] + " holding " + difference(a[1], "").first, "no such file");
    return;
  }
  if (*bytes == *want) return;
  if (const auto got = text::fromCp932(*bytes)) {
    const auto [w, g] = difference(a[1], *got);
    fail("file " + a[0] + " holding " + w, g);
  } else {
    fail("file " + a[0] + " holding " + difference(a[1], "").first, "bytes " + hexOf(*bytes) + " (not CP932)");
  }
}

void Scenario::expectFileSize(Args a) {
  const long long want = integerArg(a[1], "a size in bytes", 0, 1LL << 40);
  const auto size = files::length(path(a[0]));
  if (!size)
    fail("file " + a[0] + " of " + a[1] + " bytes", "no such file");
  else if (*size != want)
    fail("file " + a[0] + " of " + a[1] + " bytes", std::to_string(*size) + " bytes");
}

void Scenario::expectNoFile(Args a) {
  if (!files::exists(path(a[0]))) return;
  fail("no file " + a[0], "a file of " + std::to_string(files::length(path(a[0])).value_or(0)) + " bytes");
}

// The expression is compiled before the file is read, so a bad expression aborts even when the
// file is missing. It may match anywhere in the text, and a failure shows the file's beginning.
void Scenario::expectFileMatches(Args a) {
  std::regex re;
  try {
    re = std::regex(a[1], std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    throw Abort{"a regular expression", quote(a[1]) + " (" + e.what() + ")"};
  }
  const std::string what = "file " + a[0] + " matching " + quote(a[1]);
  if (!files::exists(path(a[0]))) {
    fail(what, "no such file");
    return;
  }
  const auto t = files::readText(path(a[0]));
  if (!t)
    fail(what, "a file that is not CP932 text");
  else if (!std::regex_search(*t, re))
    fail(what, difference("", *t).second);
}

void Scenario::expectState(Args a) {
  const auto v = getVariable(a[0]);
  if (!v) throw Abort{"a variable of the program", quote(a[0])};
  if (*v != a[1]) fail(a[0] + " " + quote(a[1]), quote(*v));
}

void Scenario::expectEnded(Args) {
  if (!ended()) fail("the program to have ended", "it still running");
}

void Scenario::expectRunning(Args) {
  if (ended()) fail("the program still running", "it ended");
}

// Anything but the RecordingDesktop setUp installed reads as an empty clipboard.
void Scenario::expectClipboard(Args a) {
  auto desktop = std::dynamic_pointer_cast<RecordingDesktop>(services().desktop);
  const std::string got = desktop ? desktop->clipboard : std::string();
  if (got != a[0]) fail("the clipboard " + quote(a[0]), quote(got));
}

// "" expects no control; none is reported as "no control".
void Scenario::expectFocus(Args a) {
  const forms::Control* active = loadedForm(a[0]).activeControl();
  const std::string got = active ? active->id() : std::string();
  if (got != a[1]) fail("the focus on " + a[0] + " " + quote(a[1]), active ? got : "no control");
}

// Only with a drawing front end that can tell focus, and only for shown forms; the first mismatch
// aborts.
void Scenario::checkWindowFocus(const forms::Form* form) {
  if (!drawing_ || !options_.drawing.focused) return;
  const auto name = [](const forms::Control* c) { return c ? c->id() : std::string("no control"); };
  for (const forms::Form* f : forms::loadedForms()) {
    if ((form && f != form) || !f->isShown()) continue;
    const forms::Control* active = f->activeControl();
    const forms::Control* shown = options_.drawing.focused(*drawing_, *f);
    if (shown != active)
      throw Abort{"the focus of " + f->name() + "'s window on " + name(active) + " as in the model", "on " + name(shown)};
  }
}

// The expected stops come from the model alone. Tab is pressed until the focus comes back to the
// first stop, and that walk must visit every stop once and end there. Shift+Tab must then retrace
// it: for the walk A B C it must give C, B, A.
void Scenario::expectTabWalk(Args a) {
  forms::Form* form = &loadedForm(a[0]);
  // The stops by their plain rule, in no order: each control of a kind that holds the focus,
  // TabStop on, taking input now, no other control laid over it; a group of option buttons (one
  // container, one page) once. Under --qt the window must agree: every stop seen on screen,
  // every control left out as covered not seen.
  const auto stopKey = [](const forms::Control& c) {
    // Every option button of one container page shares a key, so a group is one stop however many
    // buttons it has.
    if (c.type() != forms::ControlType::OptionButton) return c.id();
    return "the option group in " + (c.container() ? c.container()->id() : std::string("the form")) + " page " +
           std::to_string(c.containerPage());
  };
  std::set<std::string> stops;
  std::vector<const forms::Control*> covered;
  for (const forms::Control* c : form->controls()) {
    switch (c->type()) {
      case forms::ControlType::CommandButton:
      case forms::ControlType::CheckBox:
      case forms::ControlType::OptionButton:
      case forms::ControlType::ListBox:
      case forms::ControlType::TextBox:
      case forms::ControlType::ComboBox:
      case forms::ControlType::Grid:
      case forms::ControlType::UpDown:
      case forms::ControlType::TabControl:
        if (!c->tabStop() || !c->interactive()) break;
        if (c->covered())
          covered.push_back(c);
        else
          stops.insert(stopKey(*c));
        break;
      default: break;
    }
  }
  if (drawing_ && options_.drawing.seen) {
    for (const forms::Control* c : covered) {
      if (options_.drawing.seen(*drawing_, *c, nullptr))
        fail(a[0] + " " + c->id() + " hidden under another control", "seen on screen");
    }
  }
  // One key where the focus is, the model's focus and (drawn) the window's the same after it.
  const auto step = [&](int shift) -> const forms::Control* {
    act(pressOn(*form, forms::keys::kTab, shift));
    form = ua::findForm(a[0]);
    if (!form) throw Abort{command_ + " to run", a[0] + " went during the walk"};
    checkWindowFocus(form);
    const forms::Control* active = form->activeControl();
    std::string over;
    if (active && drawing_ && options_.drawing.seen && !options_.drawing.seen(*drawing_, *active, &over))
      throw Abort{"the focus on " + active->id() + " seen on screen", "under " + over};
    return active;
  };
  const auto names = [](const std::vector<const forms::Control*>& way) {
    std::string out;
    for (const forms::Control* c : way) out += (out.empty() ? "" : " ") + (c ? c->id() : std::string("(none)"));
    return out;
  };
  std::vector<const forms::Control*> way{step(0)};
  if (!way.front()) {
    if (!stops.empty()) fail("Tab onto a stop of " + a[0], "no control has the focus");
    return;
  }
  // Ends after at most stops+2 entries, so a walk that never returns to the first control still
  // ends and then fails the check below.
  while (way.size() <= stops.size() + 1) {
    const forms::Control* next = step(0);
    if (next == way.front()) break;
    way.push_back(next);
  }
  std::set<std::string> visited;
  for (const forms::Control* c : way) visited.insert(c ? stopKey(*c) : "(none)");
  // A control seen twice, a stop missed or extra, or a walk not back at the first control fails
  // here.
  if (visited.size() != way.size() || visited != stops || form->activeControl() != way.front()) {
    std::string all;
    for (const std::string& k : stops) all += (all.empty() ? "" : ", ") + k;
    fail("Tab round " + a[0] + " visiting each of " + all + " once, back at the start",
         names(way) + (form->activeControl() == way.front() ? ", back at the start" : ", not back"));
    return;
  }
  std::vector<const forms::Control*> back{way.front()};
  // Starting at the first control, way.size() Shift+Tabs should pass the walk in reverse and end
  // back at the first.
  for (std::size_t i = 0; i < way.size(); ++i) back.push_back(step(forms::kShiftKey));
  std::vector<const forms::Control*> wanted{way.front()};
  wanted.insert(wanted.end(), way.rbegin(), way.rend());
  if (back != wanted) fail("Shift+Tab round " + a[0] + " " + names(wanted), names(back));
}

// The kind is compared in lower case and the filter exactly. Each expectation takes one dialog,
// oldest first, whether it matches or not.
void Scenario::expectFileDialog(Args a) {
  const std::string kind = lower(a[0]);
  if (kind != "open" && kind != "save") throw Abort{"a file dialog kind open or save", quote(a[0])};
  const std::string wanted = kind + " file dialog " + quote(a[1]);
  const auto& dialogs = ui_->fileDialogs();
  if (dialogsMatched_ >= dialogs.size()) {
    fail(wanted, "no file dialog");
    return;
  }
  const auto& shown = dialogs[dialogsMatched_++];
  if (dialogKindName(shown.kind) != kind || shown.filter != a[1])
    fail(wanted, dialogKindName(shown.kind) + " file dialog " + quote(shown.filter));
}

// role_ indexes kNames safely here: the key "expect server requests" resolves only after a server
// word, and that sets a role.
void Scenario::expectRequests(Args a) {
  checkServerPath(a[0]);
  const long long want = integerArg(a[1], "a number of requests (0 or more)", 0, 1LL << 30);
  static constexpr const char* kNames[] = {"the data server", "the portal", "mirror 1", "mirror 2"};
  const int got = server().requestCount(a[0]);
  if (got != want) fail(std::to_string(want) + " request(s) for " + a[0] + " at " + kNames[role_], std::to_string(got));
}

// expect whole FORM: the front end in use judges (headless: the model with its text measure).
void Scenario::expectWhole(Args a) {
  constexpr std::size_t kNamed = 12;  // texts named in the report; the rest are counted
  forms::Form* f = registeredForm(a[0]);
  const std::string wanted = a[0] + " drawn whole";
  if (!f->isShown()) {
    fail(wanted, f->loaded() ? "hidden" : "unloaded");
    return;
  }
  const std::vector<forms::CutText> cut = forms::frontEnd()->cutTexts(*f);
  if (cut.empty()) return;
  std::string got;
  for (std::size_t i = 0; i < cut.size() && i < kNamed; ++i) {
    if (i > 0) got += ", ";
    got += cut[i].control + (cut[i].where.empty() ? "" : " " + cut[i].where) + " " + quote(cut[i].text);
  }
  if (cut.size() > kNamed) got += " and " + std::to_string(cut.size() - kNamed) + " more";
  fail(wanted, "cut: " + got);
}

// A read error counts as a failure but does not stop the scenario.
void Scenario::printProperty(Args a) {
  std::string error;
  if (const auto v = ua::read(a[0], a[1], a[2], &error))
    out_ << *v << "\n";
  else
    fail(a[0] + (a[1].empty() ? "" : "." + a[1]) + " " + a[2] + " to print", error);
}

void Scenario::printState(Args a) {
  const auto v = getVariable(a[0]);
  if (!v) throw Abort{"a variable of the program", quote(a[0])};
  out_ << *v << "\n";
}

// The CP932 text is printed, or the raw bytes when they do not decode.
void Scenario::printFile(Args a) {
  const auto bytes = files::readBytes(path(a[0]));
  if (!bytes) {
    fail("file " + a[0] + " to print", "no such file");
    return;
  }
  const auto t = text::fromCp932(*bytes);
  out_ << (t ? *t : *bytes) << "\n";
}

}  // namespace

// --- runner --------------------------------------------------------------------------------------------

Runner::Runner(RunnerOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

bool Runner::runFile(const std::string& path, const std::string& keepDir) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out_ << path << ":0: expected a readable script, got " << std::strerror(errno) << "\n";
    ++failed_;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return runText(path, text.str(), keepDir);
}

// The block destroys the Scenario, and so tears it down, before the result is counted.
bool Runner::runText(const std::string& name, std::string_view text, const std::string& keepDir) {
  bool ok = false;
  {
    Scenario scenario(options_, name, out_);
    ok = scenario.run(parseScript(text), keepDir);
  }
  ++(ok ? passed_ : failed_);
  return ok;
}

// The keys as in the table, the "*" forms included.
std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const CommandEntry& command : Scenario::commandTable()) names.emplace_back(command.key);
  return names;
}

void Runner::printSummary() { out_ << passed_ << " passed, " << failed_ << " failed\n" << std::flush; }

// --qt is taken only when a drawing front end was given; otherwise it is an unknown option.
// "--keep" as the last word is unknown too. Exit codes: 0 all passed, 1 any failed, 2 usage.
int runMain(int argc, char** argv, const ProgramEntry& program, const std::string& dataDir,
            const DrawingFrontEnd& drawing) {
  static constexpr const char* kUsage = "usage: %s [--keep DIR] [--times] [--qt] FILE... (--help: the commands)\n";
  std::string keep;
  std::vector<std::string> paths;
  bool times = false, qt = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (arg == "--times") {
      times = true;
    } else if (arg == "--qt" && drawing) {
      qt = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << helpText() << std::flush;
      return 0;
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, kUsage, argv[0]);
      return 2;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) {
    std::fprintf(stderr, kUsage, argv[0]);
    return 2;
  }
  RunnerOptions options;
  options.program = program;
  options.dataDir = dataDir;
  options.times = times;
  if (qt) {
    options.drawing = drawing;
    // The application is opened once, before the first scenario.
    if (drawing.open) drawing.open();
  }
  Runner runner(options, std::cout);
  // Only the last script's folder is kept.
  for (std::size_t i = 0; i < paths.size(); ++i) runner.runFile(paths[i], i + 1 == paths.size() ? keep : "");
  runner.printSummary();
  return runner.failed() == 0 ? 0 : 1;
}

}  // namespace kz::scenario
