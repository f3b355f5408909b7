// A restless user of the real program, on an X server of the test's own, without a window manager
// and under openbox. From a seed it walks the program's windows by their keys, by clicks and by
// the window manager's close; answers the questions every way; ticks the on-top boxes, the memo's
// save box and the notice; switches windows by a click, Alt+Tab and a task bar's activation;
// minimises and restores; types bursts of keys across windows that open and close; and ends the
// program by 終了 or SIGTERM, to start it again with what it stored.
//
// After every action the keyboard (the X input focus) must be on a shown window of the program's
// that takes keys (not one that a window it opened disables, and the question box while one is
// up) unless the user has minimised them all, and a probe key must act there; the program's log
// must hold no sanitizer report. At every end the settings and the memo must hold what the user
// did, and the next start must show it. A failure names the seed, the last actions, where the
// keyboard was and a screenshot in the test's folder.
//
//   KZ_RESTLESS_SEED=7,8 or =new   the seeds (each runs without a window manager and under openbox)
//   KZ_RESTLESS_MINUTES=10         how long each of those runs lasts
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cinttypes>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "real_program.h"

namespace kz {
namespace {

using namespace app_test;
using Clock = app_test::Clock;

// The keyboard settles on a window within this once what moved it is done; a window manager's
// fallback that holds it longer is the fault this test looks for.
constexpr auto kFocusLimit = 15s;
// A key or click acts within this: a window's load in a sanitizer build on a busy machine.
constexpr auto kActLimit = 60s;
// What the X server shows must stay the same this long to count as where things settled.
constexpr auto kSteady = 400ms;
constexpr std::size_t kHistoryLength = 20;
// CI's runs: each seed without a window manager and under openbox, each run this long.
constexpr unsigned kFixedSeeds[] = {1, 2};
constexpr double kDefaultMinutes = 0.75;

// ---------------------------------------------------------------------------------------------
// The program's windows, as their titles name them.

enum class Kind { None, Main, Box, Notices, Memo, Data, Update, Sum, Sdata, Search, Dmh, Count, Est, Other };

struct KindInfo {
  Kind kind;
  const char* name;
  const char* title;
};
const KindInfo kKinds[] = {
    {Kind::Main, "main", "Kazusora"},
    {Kind::Box, "question", "Kazusora"},  // a message box: a dialog of the same title
    {Kind::Notices, "notices", "Kazusora  お知らせ"},
    {Kind::Memo, "memo", "Kazusora  メモ"},
    {Kind::Data, "data-count", "Kazusora  データ数決定画面"},
    {Kind::Update, "manual update", "Kazusora　手動更新"},
    {Kind::Sum, "sum", "Kazusora  総数決定画面"},
    {Kind::Sdata, "sum distribution", "Kazusora  総数の分布"},
    {Kind::Search, "search", "Kazusora  総数と過去の出目データの検索"},
    {Kind::Dmh, "draw table", "Kazusora　出目表"},  // followed by what it shows
    {Kind::Count, "count", "Kazusora  個数決定画面"},
    {Kind::Est, "probability", "Kazusora  確率設定"},
};

std::string nameOf(Kind k) {
  for (const KindInfo& i : kKinds)
    if (i.kind == k) return i.name;
  return k == Kind::Other ? "unknown" : "no";
}

Kind kindOf(const std::string& title, bool dialog) {
  if (title == "Kazusora") return dialog ? Kind::Box : Kind::Main;
  if (title.starts_with("Kazusora　出目表")) return Kind::Dmh;
  for (const KindInfo& i : kKinds)
    if (i.kind != Kind::Main && i.kind != Kind::Box && title == i.title) return i.kind;
  return Kind::Other;
}

// The windows one of which is shown at a time, each leading to the next.
bool inChain(Kind k) { return k == Kind::Main || k == Kind::Data || k == Kind::Sum || k == Kind::Count; }
// The windows that disable the chain's window while they are up, shown or minimised: the sum
// distribution, the search and the draw table over the sum window (the draw table over the count
// window too), the manual update over the data-count window, the probability window over the
// count window.
bool disablesTheChain(Kind k) {
  return k == Kind::Sdata || k == Kind::Search || k == Kind::Dmh || k == Kind::Update || k == Kind::Est;
}

std::string hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%" PRIx32, id);
  return text;
}

// ---------------------------------------------------------------------------------------------
// What the X server shows: the user's eyes.

struct Shown {
  xcb_window_t id = 0;
  Kind kind = Kind::None;
  std::string title;
  bool viewable = false, iconic = false, above = false;
  int x = 0, y = 0, width = 0, height = 0;  // the client area on the screen
  std::size_t stack = 0;                    // its place among the root's children, from the bottom
};

// A child of the root: a window manager's frame, or a client where there is none.
struct Top {
  xcb_window_t id = 0;
  bool viewable = false;
  int x = 0, y = 0, width = 0, height = 0;
};

struct Look {
  std::vector<Shown> windows;  // the program's top-level windows that are shown or minimised
  std::vector<Top> tops;       // bottom first
  xcb_window_t focus = XCB_NONE;
  std::string focusText;

  const Shown* shown(Kind k) const {
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
      if (w->kind == k && w->viewable) return &*w;
    return nullptr;
  }
  const Shown* minimised(Kind k) const {
    for (const Shown& w : windows)
      if (w.kind == k && w.iconic) return &w;
    return nullptr;
  }
  const Shown* focused() const {
    for (const Shown& w : windows)
      if (w.id == focus && w.viewable) return &w;
    return nullptr;
  }
  Kind focusKind() const { return focused() ? focused()->kind : Kind::None; }
  std::set<Kind> up() const {
    std::set<Kind> out;
    for (const Shown& w : windows)
      if (w.viewable && w.kind != Kind::Other) out.insert(w.kind);
    return out;
  }
  std::set<Kind> iconic() const {
    std::set<Kind> out;
    for (const Shown& w : windows)
      if (w.iconic) out.insert(w.kind);
    return out;
  }
  bool otherUp() const {
    return std::ranges::any_of(windows, [](const Shown& w) { return w.viewable && w.kind == Kind::Other; });
  }
  // Whether the point of the screen shows the window (no other window lies over it there).
  bool showsAt(const Shown& w, int x, int y) const {
    for (std::size_t i = tops.size(); i-- > 0;) {
      const Top& t = tops[i];
      if (t.viewable && x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height) return i == w.stack;
    }
    return false;
  }
  // Whether the rectangle of the window's client area is in sight whole.
  bool inSight(const Shown& w, int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || x + width > w.width || y + height > w.height) return false;
    const int left = w.x + x, top = w.y + y;
    return showsAt(w, left, top) && showsAt(w, left + width - 1, top) && showsAt(w, left, top + height - 1) &&
           showsAt(w, left + width - 1, top + height - 1) && showsAt(w, left + width / 2, top + height / 2);
  }
  std::string describe() const {
    std::string out = "the keyboard: " + focusText + "\n  the program's windows (bottom of the stack first):";
    for (const Shown& w : windows)
      out += "\n    " + hex(w.id) + " " + nameOf(w.kind) + " \"" + w.title + "\"" + (w.viewable ? " shown" : "") +
             (w.iconic ? " minimised" : "") + (w.above ? " kept above" : "") + " at " + std::to_string(w.x) + "," +
             std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
    if (windows.empty()) out += " none";
    return out;
  }
};

class Eyes {
 public:
  ~Eyes() { close(); }
  bool open(const std::string& display) {
    close();
    c_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c_)) {
      close();
      return false;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    for (auto& [name, atom] : atoms_) atom = atomNamed(name);
    return true;
  }
  void close() {
    if (c_) xcb_disconnect(c_);
    c_ = nullptr;
  }

  Look look(pid_t pid) {
    Look out;
    if (!c_ || pid <= 0) return out;
    struct Candidate {
      xcb_window_t id;
      std::size_t top;
    };
    // The root's children, bottom first, and what lies in them to three levels (a window
    // manager's frame holds the client beside its decorations).
    std::vector<Candidate> all, level;
    for (const xcb_window_t t : children(root_)) level.push_back({t, level.size()});
    all = level;
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
      std::vector<xcb_query_tree_cookie_t> cookies;
      for (const Candidate& c : level) cookies.push_back(xcb_query_tree(c_, c.id));
      std::vector<Candidate> next;
      for (std::size_t i = 0; i < level.size(); ++i) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, cookies[i], nullptr);
        if (!tree) continue;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int k = 0; k < xcb_query_tree_children_length(tree); ++k) next.push_back({kids[k], level[i].top});
        std::free(tree);
      }
      all.insert(all.end(), next.begin(), next.end());
      level = std::move(next);
    }
    // The tops' places, for what lies over what.
    {
      std::vector<xcb_get_window_attributes_cookie_t> attributes;
      std::vector<xcb_get_geometry_cookie_t> geometries;
      const std::vector<xcb_window_t> tops = children(root_);
      for (const xcb_window_t t : tops) {
        attributes.push_back(xcb_get_window_attributes(c_, t));
        geometries.push_back(xcb_get_geometry(c_, t));
      }
      for (std::size_t i = 0; i < tops.size(); ++i) {
        Top top;
        top.id = tops[i];
        if (auto* a = xcb_get_window_attributes_reply(c_, attributes[i], nullptr)) {
          top.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
          std::free(a);
        }
        if (auto* g = xcb_get_geometry_reply(c_, geometries[i], nullptr)) {
          top = {tops[i], top.viewable, g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
          std::free(g);
        }
        out.tops.push_back(top);
      }
    }
    // The program's windows: those that name its process.
    std::vector<xcb_get_property_cookie_t> pids;
    for (const Candidate& c : all)
      pids.push_back(xcb_get_property(c_, 0, c.id, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1));
    std::vector<Candidate> ours;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (const auto value = cardinal(xcb_get_property_reply(c_, pids[i], nullptr)); value && *value == uint32_t(pid))
        ours.push_back(all[i]);
    for (const Candidate& c : ours) {
      const auto attributes = xcb_get_window_attributes(c_, c.id);
      const auto name = xcb_get_property(c_, 0, c.id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256);
      const auto state = xcb_get_property(c_, 0, c.id, atom("WM_STATE"), atom("WM_STATE"), 0, 2);
      const auto types = xcb_get_property(c_, 0, c.id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 16);
      const auto netState = xcb_get_property(c_, 0, c.id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 16);
      const auto geometry = xcb_get_geometry(c_, c.id);
      const auto place = xcb_translate_coordinates(c_, c.id, root_, 0, 0);
      Shown w;
      w.id = c.id;
      w.stack = c.top;
      bool overrideRedirect = false;
      if (auto* a = xcb_get_window_attributes_reply(c_, attributes, nullptr)) {
        w.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        overrideRedirect = a->override_redirect;
        std::free(a);
      }
      if (auto* n = xcb_get_property_reply(c_, name, nullptr)) {
        w.title.assign(static_cast<const char*>(xcb_get_property_value(n)), xcb_get_property_value_length(n));
        std::free(n);
      }
      if (auto* s = xcb_get_property_reply(c_, state, nullptr)) {
        w.iconic =
            xcb_get_property_value_length(s) >= 4 && *static_cast<const uint32_t*>(xcb_get_property_value(s)) == 3;
        std::free(s);
      }
      const std::vector<xcb_atom_t> typeAtoms = atomsIn(xcb_get_property_reply(c_, types, nullptr));
      const std::vector<xcb_atom_t> stateAtoms = atomsIn(xcb_get_property_reply(c_, netState, nullptr));
      const bool dialog = std::ranges::find(typeAtoms, atom("_NET_WM_WINDOW_TYPE_DIALOG")) != typeAtoms.end();
      w.above = std::ranges::find(stateAtoms, atom("_NET_WM_STATE_ABOVE")) != stateAtoms.end();
      if (auto* g = xcb_get_geometry_reply(c_, geometry, nullptr)) {
        w.width = g->width;
        w.height = g->height;
        std::free(g);
      }
      if (auto* p = xcb_translate_coordinates_reply(c_, place, nullptr)) {
        w.x = p->dst_x;
        w.y = p->dst_y;
        std::free(p);
      }
      w.kind = kindOf(w.title, dialog);
      // Tool tips and pop-up menus are the pointer's, never the keyboard's; hidden forms wait
      // unmapped.
      if (!overrideRedirect && (w.viewable || w.iconic)) out.windows.push_back(w);
    }
    std::ranges::stable_sort(out.windows, {}, &Shown::stack);
    if (auto* f = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)) {
      out.focus = f->focus;
      std::free(f);
    }
    out.focusText = describeFocus(out);
    return out;
  }

  // The window's pixels in a rectangle of its client area, four bytes each; empty when the
  // server gives none.
  std::vector<uint8_t> pixels(xcb_window_t window, int x, int y, int width, int height) {
    std::vector<uint8_t> out;
    if (!c_) return out;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c_,
                            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y),
                                          uint16_t(width), uint16_t(height), ~0u),
                            nullptr);
    if (image && xcb_get_image_data_length(image) == width * height * 4)
      out.assign(xcb_get_image_data(image), xcb_get_image_data(image) + width * height * 4);
    std::free(image);
    return out;
  }
  // How many pixels of the rectangle are darker than mid-grey (a check mark's); -1 when unknown.
  int darkPixels(xcb_window_t window, int x, int y, int width, int height) {
    const std::vector<uint8_t> px = pixels(window, x, y, width, height);
    if (px.empty()) return -1;
    int dark = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) dark += px[i] + px[i + 1] + px[i + 2] < 3 * 128;
    return dark;
  }
  // Letters on a line of text: runs of three inked columns or more.
  int glyphs(xcb_window_t window, int x, int y, int width, int height) {
    const std::vector<uint8_t> px = pixels(window, x, y, width, height);
    if (px.empty()) return -1;
    std::vector<bool> columns(width, false);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const uint8_t* p = &px[(row * width + col) * 4];
        if (p[0] + p[1] + p[2] < 3 * 128) columns[col] = true;
      }
    return glyphsIn(columns);
  }

 private:
  xcb_atom_t atomNamed(const std::string& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  xcb_atom_t atom(const std::string& name) const { return atoms_.at(name); }
  std::vector<xcb_window_t> children(xcb_window_t window) {
    std::vector<xcb_window_t> out;
    if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)) {
      out.assign(xcb_query_tree_children(tree), xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    return out;
  }
  static std::optional<uint32_t> cardinal(xcb_get_property_reply_t* reply) {
    std::optional<uint32_t> value;
    if (reply && xcb_get_property_value_length(reply) >= 4)
      value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
  }
  static std::vector<xcb_atom_t> atomsIn(xcb_get_property_reply_t* reply) {
    std::vector<xcb_atom_t> out;
    if (reply && reply->type == XCB_ATOM_ATOM) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      out.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
  }
  std::string nameOfWindow(xcb_window_t window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
      auto* reply = xcb_get_property_reply(
          c_, xcb_get_property(c_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
      std::string name;
      if (reply)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
      std::free(reply);
      if (!name.empty()) return name;
    }
    return "";
  }
  std::string describeFocus(const Look& look) {
    const xcb_window_t f = look.focus;
    if (f == XCB_NONE) return "no window (None)";
    if (f == XCB_INPUT_FOCUS_POINTER_ROOT) return "PointerRoot";
    if (f == root_) return "the root window";
    for (const Shown& w : look.windows)
      if (w.id == f)
        return "the " + nameOf(w.kind) + " window " + hex(f) + " \"" + w.title + "\"" +
               (w.iconic     ? ", minimised"
                : w.viewable ? ""
                             : ", not shown");
    std::string text = "window " + hex(f) + " \"" + nameOfWindow(f) + "\", not the program's";
    auto* check = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (check && xcb_get_property_value_length(check) == 4 &&
        *static_cast<const xcb_window_t*>(xcb_get_property_value(check)) == f)
      text += " (the window manager's own)";
    std::free(check);
    return text;
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  std::map<std::string, xcb_atom_t> atoms_ = {{"_NET_WM_PID", 0},
                                              {"_NET_WM_NAME", 0},
                                              {"UTF8_STRING", 0},
                                              {"WM_NAME", 0},
                                              {"WM_STATE", 0},
                                              {"_NET_WM_WINDOW_TYPE", 0},
                                              {"_NET_WM_WINDOW_TYPE_DIALOG", 0},
                                              {"_NET_WM_STATE", 0},
                                              {"_NET_WM_STATE_ABOVE", 0},
                                              {"_NET_SUPPORTING_WM_CHECK", 0}};
};

// ---------------------------------------------------------------------------------------------
// What the user believes the program shows and holds: what it last saw, changed by what its own
// actions must have done.

enum class Question { None, Quit, NewConditions, SumDecide, CountRare, MarksReset };

// The boxes whose ticks the user sets and can see.
enum class Tick { MainOnTop, MemoOnTop, MemoSave, Notice, IgnoreSum };

struct Belief {
  std::set<Kind> up, iconic;   // the windows shown, and those minimised
  std::vector<Kind> keyboard;  // the windows that had the keyboard; the one that has it last
  // Where the keyboard goes back to when a window with it closes: the window it was opened from,
  // while the user knows that nothing else took the keyboard meanwhile.
  std::map<Kind, Kind> returnsTo;
  bool anyKeyboard = false;  // the keyboard on any shown window that takes keys: the user cannot tell which
  Question question = Question::None;
  Kind boxOwner = Kind::None;
  // What the user set, and so what the program must keep and show.
  bool mainOnTop = false, memoOnTop = true, memoSave = true, ignoreSum = false, noticeTicked = false;
  // The main window's on-top state no longer follows its box: the memo closed while not on top
  // itself (or with the main window hidden) put it back among the others, box ticked or not,
  // until the box or the count window's 次へ sets it again (a resize may too).
  bool mainAboveUnsure = false;
  int notice = 0;                  // the notice the server serves (0: none)
  std::set<int> acknowledged;      // the notices closed with their box ticked
  std::string memoText, memoFile;  // the memo's box, and MemoData.dat
  // The memo's marked numbers ("1" or "0" each), and Memo2Data.dat ("": none yet).
  std::string marks = std::string(43, '0'), marksFile;
  bool conditionsSet = false;   // the count window's 次へ reached the main window
  Kind countFrom = Kind::None;  // where the count window's 戻る leads
  bool ends = false;            // the program is ending (終了 answered はい)
  // What the X server must also show after the action: the memo's first line, boxes' ticks.
  bool checkMemoText = false, checkMarks = false;
  std::vector<Tick> checkTicks;

  Kind focus() const { return keyboard.empty() ? Kind::None : keyboard.back(); }
  void give(Kind k) {
    std::erase(keyboard, k);
    keyboard.push_back(k);
  }
  // The keyboard moved by the user (a click, an activation): where closes lead is unknown now.
  void switchTo(Kind k) {
    returnsTo.clear();
    give(k);
  }
  void open(Kind k) {
    if (!up.contains(k)) returnsTo[k] = inChain(k) ? Kind::None : focus();
    up.insert(k);
    iconic.erase(k);
    give(k);
    anyKeyboard = false;
  }
  // The window goes; the keyboard, if it had it, back to where it came from.
  void close(Kind k) {
    const bool had = focus() == k;
    const Kind back = returnsTo.contains(k) ? returnsTo.at(k) : Kind::None;
    up.erase(k);
    iconic.erase(k);
    std::erase(keyboard, k);
    std::erase_if(returnsTo, [&](const auto& e) { return e.first == k || e.second == k; });
    if (!had) return;
    if (back != Kind::None && up.contains(back) && takesKeys(back))
      give(back);
    else
      anyKeyboard = true;
  }
  void replace(Kind from, Kind to) {
    close(from);
    open(to);
    if (to == Kind::Data) checkTicks.push_back(Tick::IgnoreSum);
    if (to == Kind::Main) checkTicks.push_back(Tick::MainOnTop);
    if (from == Kind::Count && to == Kind::Main) mainAboveUnsure = false;
  }
  bool takesKeys(Kind k) const {
    if (up.contains(Kind::Box)) return k == Kind::Box;
    if (inChain(k))
      for (const Kind child : {Kind::Sdata, Kind::Search, Kind::Dmh, Kind::Update, Kind::Est})
        if (up.contains(child) || iconic.contains(child)) return false;
    return up.contains(k) && k != Kind::Other;
  }
  // What the X server shows of the belief: the windows and the keyboard, and the memo's text.
  auto shape() const { return std::tuple(up, iconic, anyKeyboard ? Kind::Other : focus(), memoText); }
  bool& tick(Tick t) {
    switch (t) {
      case Tick::MainOnTop:
        return mainOnTop;
      case Tick::MemoOnTop:
        return memoOnTop;
      case Tick::MemoSave:
        return memoSave;
      case Tick::Notice:
        return noticeTicked;
      case Tick::IgnoreSum:
        return ignoreSum;
    }
    return mainOnTop;
  }
};

using Beliefs = std::vector<Belief>;

Belief asked(Belief b, Question q, Kind owner) {
  b.open(Kind::Box);
  b.question = q;
  b.boxOwner = owner;
  return b;
}

Beliefs answered(Belief b, bool yes) {
  const Question q = b.question;
  b.close(Kind::Box);
  b.question = Question::None;
  if (!yes) return {b};
  switch (q) {
    case Question::Quit:
      b.ends = true;
      break;
    case Question::NewConditions:
      b.replace(Kind::Main, Kind::Data);
      break;
    case Question::SumDecide:
      b.replace(Kind::Sum, Kind::Count);
      b.countFrom = Kind::Sum;
      break;
    case Question::CountRare:
      b.replace(Kind::Count, Kind::Main);
      b.conditionsSet = true;
      break;
    case Question::MarksReset:
      b.marks = std::string(43, '0');
      b.checkMarks = true;
      break;
    case Question::None:
      break;
  }
  return {b};
}

// A window's メモ button: the memo opens with what its file holds (when its save box is ticked),
// or comes back from the task bar; a memo already shown stays where it is.
Beliefs memoOpened(Belief b) {
  if (b.up.contains(Kind::Memo)) return {b};
  if (!b.iconic.contains(Kind::Memo)) {
    b.memoText = b.memoSave ? b.memoFile : "";
    b.marks = b.memoSave && b.marksFile.size() == 43 ? b.marksFile : std::string(43, '0');
    b.checkMemoText = b.checkMarks = true;
    b.checkTicks.insert(b.checkTicks.end(), {Tick::MemoSave, Tick::MemoOnTop});
  }
  b.open(Kind::Memo);
  return {b};
}

Beliefs memoClosed(Belief b) {
  if (b.memoSave) {
    b.memoFile = b.memoText;
    b.marksFile = b.marks;
  }
  if (b.mainOnTop && (!b.memoOnTop || !(b.up.contains(Kind::Main) || b.iconic.contains(Kind::Main))))
    b.mainAboveUnsure = true;
  b.close(Kind::Memo);
  return {b};
}

Beliefs noticesClosed(Belief b) {
  if (b.noticeTicked) b.acknowledged.insert(b.notice);
  b.close(Kind::Notices);
  b.open(Kind::Main);
  b.checkTicks.push_back(Tick::MainOnTop);
  return {b};
}

Beliefs toggled(Belief b, Tick t) {
  b.tick(t) = !b.tick(t);
  b.checkTicks.push_back(t);
  if (t == Tick::MainOnTop) b.mainAboveUnsure = false;
  return {b};
}

// A control of a window, by its access key or a click.
struct Control {
  Kind in;
  const char* what;
  const char* key;                        // nullptr: none
  int x, y;                               // where a click presses it in the client area; from the right and bottom edge
                                          // when negative; x == 0: no click
  std::function<Beliefs(Belief)> effect;  // what may follow; nothing: not now
  bool typedAhead = true;                 // one outcome, which the user can tell: it may go in a burst of keys
};

// The places are the designs' twips at 15 a pixel; the data-count window's bottom row moves up
// by 160 pixels while 総数に拘らない is ticked.
const std::vector<Control>& controls() {
  using K = Kind;
  static const std::vector<Control> table = {
      {K::Main, "メモ(&F)", "alt+f", 212, 178, memoOpened},
      {K::Main, "終了(&G)", "alt+g", 416, 178, [](Belief b) { return Beliefs{asked(b, Question::Quit, K::Main)}; }},
      {K::Main, "条件設定(&A)", "alt+a", 63, 140,
       [](Belief b) {
         if (b.conditionsSet) return Beliefs{asked(b, Question::NewConditions, K::Main)};
         b.replace(K::Main, K::Data);
         return Beliefs{b};
       }},
      {K::Main, "戻る(&D)", "alt+d", 405, 140,
       [](Belief b) {
         if (!b.conditionsSet) return Beliefs{};
         b.replace(K::Main, K::Count);
         b.countFrom = K::None;
         return Beliefs{b};
       }},
      {K::Main, "常に手前に表示する(&K)", "alt+k", 20, 250, [](Belief b) { return toggled(b, Tick::MainOnTop); },
       false},
      {K::Notices, "お知らせを確認しました(&A)", "alt+a", 23, 368, [](Belief b) { return toggled(b, Tick::Notice); },
       false},
      {K::Notices, "閉じる(&B)", "alt+b", 620, 368, noticesClosed},
      {K::Memo, "閉じる(&A)", "alt+a", 680, 268, memoClosed},
      {K::Memo, "テキストをリセット(&B)", "alt+b", 580, 268,
       [](Belief b) {
         b.memoText.clear();
         b.checkMemoText = true;
         return Beliefs{b};
       }},
      // Its リセット(&G) asks before it clears the marked numbers, and does nothing when none is.
      {K::Memo, "リセット(&G)", "alt+g", 136, 232,
       [](Belief b) {
         if (b.marks.find('1') == std::string::npos) return Beliefs{b};
         return Beliefs{asked(b, Question::MarksReset, K::Memo)};
       }},
      {K::Memo, "常に手前に表示する(&F)", "alt+f", 15, 280, [](Belief b) { return toggled(b, Tick::MemoOnTop); },
       false},
      {K::Memo, "「メモ」を閉じる時にデータを保存する(&E)", "alt+e", 15, 256,
       [](Belief b) { return toggled(b, Tick::MemoSave); }, false},
      {K::Data, "メモ(&V)", "alt+v", 524, 452, memoOpened},
      {K::Data, "終了(&X)", "alt+x", 348, 452, [](Belief b) { return Beliefs{asked(b, Question::Quit, K::Data)}; }},
      {K::Data, "手動更新(&W)", "alt+w", 440, 452,
       [](Belief b) {
         b.open(K::Update);
         return Beliefs{b};
       }},
      {K::Data, "次へ(&U)", "alt+u", 592, 452,
       [](Belief b) {
         const Kind next = b.ignoreSum ? K::Count : K::Sum;
         b.replace(K::Data, next);
         b.countFrom = K::Data;
         return Beliefs{b};
       }},
      {K::Data, "総数に拘らない(&R)", "alt+r", 23, 441, [](Belief b) { return toggled(b, Tick::IgnoreSum); }, false},
      {K::Update, "メモ(&D)", "alt+d", 74, 56, memoOpened},
      {K::Update, "閉じる(&A)", "alt+a", 368, 56,
       [](Belief b) {
         b.close(K::Update);
         return Beliefs{b};
       }},
      {K::Sum, "メモ(&W)", "alt+w", 977, 472, memoOpened},
      {K::Sum, "終了(&X)", "alt+x", 977, 512, [](Belief b) { return Beliefs{asked(b, Question::Quit, K::Sum)}; }},
      {K::Sum, "総数の分布(&S)", "alt+s", 977, 312,
       [](Belief b) {
         b.open(K::Sdata);
         return Beliefs{b};
       }},
      {K::Sum, "検索(&R)", "alt+r", 977, 272,
       [](Belief b) {
         b.open(K::Search);
         return Beliefs{b};
       }},
      {K::Sum, "出目表(&T)", "alt+t", 977, 352,
       [](Belief b) {
         b.open(K::Dmh);
         return Beliefs{b};
       }},
      {K::Sum, "戻る(&M)", "alt+m", 977, 71,
       [](Belief b) {
         b.replace(K::Sum, K::Data);
         return Beliefs{b};
       }},
      {K::Sum, "次へ(&L)", "alt+l", 977, 32,
       [](Belief b) {
         Belief direct = b;
         direct.replace(K::Sum, K::Count);
         direct.countFrom = K::Sum;
         return Beliefs{asked(b, Question::SumDecide, K::Sum), direct};
       },
       false},
      {K::Sdata, "メモ(&Y)", "alt+y", 952, 234, memoOpened},
      {K::Sdata, "閉じる(&Z)", "alt+z", 952, 274,
       [](Belief b) {
         b.close(K::Sdata);
         return Beliefs{b};
       }},
      {K::Search, "メモ(&G)", "alt+g", 244, 188, memoOpened},
      {K::Search, "閉じる(&E)", "alt+e", 404, 188,
       [](Belief b) {
         b.close(K::Search);
         return Beliefs{b};
       }},
      {K::Dmh, "メモ(&A)", "alt+a", 904, 20, memoOpened},
      {K::Dmh, "閉じる(&D)", "alt+d", 904, 116,
       [](Belief b) {
         b.close(K::Dmh);
         return Beliefs{b};
       }},
      {K::Count, "メモ(&Y)", "alt+y", 174, 606, memoOpened},
      {K::Count, "終了(&Z)", "alt+z", 86, 606, [](Belief b) { return Beliefs{asked(b, Question::Quit, K::Count)}; }},
      {K::Count, "確率(&U)", "alt+u", 526, 606,
       [](Belief b) {
         b.open(K::Est);
         return Beliefs{b};
       }},
      {K::Count, "出目表(&V)", "alt+v", 438, 606,
       [](Belief b) {
         b.open(K::Dmh);
         return Beliefs{b};
       }},
      {K::Count, "戻る(&Q)", "alt+q", 878, 606,
       [](Belief b) {
         Belief toSum = b, toData = b;
         toSum.replace(K::Count, K::Sum);
         toData.replace(K::Count, K::Data);
         if (b.countFrom == K::Sum) return Beliefs{toSum};
         if (b.countFrom == K::Data) return Beliefs{toData};
         return Beliefs{toSum, toData};
       },
       false},
      {K::Count, "次へ(&P)", "alt+p", 966, 606,
       [](Belief b) {
         Belief toMain = b;
         toMain.replace(K::Count, K::Main);
         toMain.conditionsSet = true;
         return Beliefs{toMain, asked(b, Question::CountRare, K::Count)};
       },
       false},
      {K::Est, "メモ(&I)", "alt+i", 512, 276, memoOpened},
      {K::Est, "閉じる(&N)", "alt+n", 512, 436,
       [](Belief b) {
         b.close(K::Est);
         return Beliefs{b};
       }},
      // The question boxes' buttons lie along their bottom edge, from the right: キャンセル, いいえ, はい.
      {K::Box, "はい(&Y)", "alt+y", -230, -26, [](Belief b) { return answered(b, true); }},
      {K::Box, "はい by Return", "Return", 0, 0, [](Belief b) { return answered(b, true); }},
      {K::Box, "いいえ(&N)", "alt+n", -144, -26, [](Belief b) { return answered(b, false); }},
      {K::Box, "キャンセル by Escape", "Escape", -58, -26, [](Belief b) { return answered(b, false); }},
  };
  return table;
}

// The window manager's close (its title bar's button, else WM_DELETE_WINDOW): the chain's windows
// other than the main one refuse it, the main window asks the quit question, a question box takes
// it as キャンセル, the others close.
Beliefs closedByTheWindowManager(Belief b, Kind k) {
  switch (k) {
    case Kind::Main:
      return {asked(b, Question::Quit, Kind::Main)};
    case Kind::Data:
    case Kind::Sum:
    case Kind::Count:
      return {b};
    case Kind::Box:
      return answered(b, false);
    case Kind::Notices:
      return noticesClosed(b);
    case Kind::Memo:
      return memoClosed(b);
    default:
      b.close(k);
      return {b};
  }
}

// Where a box's tick is seen: the inside of its check box's indicator (its frame, blue while
// the box has the focus, left out), in its window's client area.
struct TickPlace {
  Kind in;
  int x, y;
};
TickPlace placeOf(Tick t, const Belief& b) {
  switch (t) {
    case Tick::MainOnTop:
      return {Kind::Main, 14, 245};
    case Tick::MemoOnTop:
      return {Kind::Memo, 10, 275};
    case Tick::MemoSave:
      return {Kind::Memo, 10, 251};
    case Tick::Notice:
      return {Kind::Notices, 18, 363};
    case Tick::IgnoreSum:
      return {Kind::Data, 18, b.ignoreSum ? 275 : 435};
  }
  return {};
}
constexpr int kTickSize = 10;
// A check mark's dark pixels; an empty indicator has none.
constexpr int kTickedDarkPixels = 8;

// The memo's number buttons, nine rows of five from its top left corner; a marked one is
// drawn green.
constexpr int kMarksLeft = 8, kMarksTop = 32, kMarksWidth = 5 * 32, kMarksHeight = 9 * 24;
std::pair<int, int> markPlace(int n) { return {kMarksLeft + 32 * (n % 5), kMarksTop + 24 * (n / 5)}; }

// The letters the user types into the memo.
constexpr char kLetters[] = "acekmnosuvwxz";
constexpr std::size_t kMemoLineLetters = 14;  // what the first line shows whole, each with its space
// Letters in the memo's text, which the first line shows: each typed with a space after it, since
// two letters side by side may touch ("vw").
std::size_t lettersIn(const std::string& text) { return text.size() - std::ranges::count(text, ' '); }

// ---------------------------------------------------------------------------------------------
// The runs: the seeds, each without a window manager and under openbox.

struct Walk {
  unsigned seed;  // 0: a new one
  bool wm;
  double minutes;
};
void PrintTo(const Walk& r, std::ostream* os) {
  *os << (r.seed ? "Seed" + std::to_string(r.seed) : std::string("NewSeed"))
      << (r.wm ? "UnderOpenbox" : "WithoutAWindowManager");
}

std::vector<Walk> runs() {
  std::vector<unsigned> seeds(std::begin(kFixedSeeds), std::end(kFixedSeeds));
  if (const char* given = std::getenv("KZ_RESTLESS_SEED"); given && *given) {
    seeds.clear();
    for (const char* p = given; *p;) {
      char* end = nullptr;
      const unsigned long seed = std::strtoul(p, &end, 10);
      if (end == p) {
        seeds.push_back(0);  // "new"
        while (*p && *p != ',') ++p;
      } else {
        seeds.push_back(seed ? static_cast<unsigned>(seed) : 1);
        p = end;
      }
      if (*p == ',') ++p;
    }
  }
  double minutes = kDefaultMinutes;
  if (const char* given = std::getenv("KZ_RESTLESS_MINUTES"); given && std::atof(given) > 0) minutes = std::atof(given);
  std::vector<Walk> out;
  for (const unsigned seed : seeds)
    for (const bool wm : {false, true}) out.push_back({seed, wm, minutes});
  return out;
}

struct Fault {
  std::string what;
};

// ---------------------------------------------------------------------------------------------
// The user.

class RestlessUser : public RealProgram, public ::testing::WithParamInterface<Walk> {
 protected:
  void TearDown() override {
    eyes_.close();
    RealProgram::TearDown();  // the program first, then its window manager and display
    display_.stop();
  }

  // One choice of the user's: what it is, how likely, and its run, which tells whether a key
  // typed at the window with the keyboard was seen to act.
  struct Choice {
    std::string what;
    int weight;
    bool keyed;  // keys typed at the window with the keyboard, whose effect the user can see
    std::function<bool()> run;
  };

  void walk() {
    const Walk& run = GetParam();
    wm_ = run.wm;
    seed_ = run.seed ? run.seed : std::random_device{}();
    rng_.seed(seed_);
    std::printf("restless user: seed %u, %s, %.2f minutes\n", seed_, wm_ ? "under openbox" : "without a window manager",
                run.minutes);
    began_ = Clock::now();
    const auto until = began_ + std::chrono::milliseconds(static_cast<long long>(run.minutes * 60000));
    // The first start: a notice new or none; or first the main window's on-top stored, as a
    // user who keeps it on top starts the program.
    if (chance(50)) {
      start(false);
      typeAt(Kind::Main, controlOf(Kind::Main, "常に手前に表示する(&K)"));
      endBySignal();
    }
    start(chance(50));
    while (Clock::now() < until) {
      // After every action a key must act at the window with the keyboard: the next action's,
      // when it is typed there and shows, else a probe's.
      settle();
      Choice c = choose();
      if (!c.keyed) {
        probe();
        settle();
        c = choose();
      }
      const bool acted = c.run();
      ++tally_[c.what];
      if (!running()) {
        start(chance(50));
        continue;
      }
      if (c.keyed && !acted) {
        settle();
        probe();
      }
    }
    // The last end, and the start after it showing what the user left.
    settle();
    const Kind f = look().focused() ? b_.focus() : Kind::None;
    if (chance(50) && f != Kind::None && f != Kind::Box && quitControl(f)) {
      typeAt(f, *quitControl(f));
      typeAt(Kind::Box, controlOf(Kind::Box, "はい(&Y)"));
    } else {
      endBySignal();
    }
    start(chance(50));
    settle();
    endBySignal();
    std::printf("restless user: seed %u, %s: %d actions, %d starts in %.0f s\n", seed_,
                wm_ ? "under openbox" : "without a window manager", actions_, starts_, secondsSince(began_));
    for (const auto& [what, count] : tally_) std::printf("  %4d %s\n", count, what.c_str());
  }

  // --- the record ----------------------------------------------------------------------------------

  static double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
  void note(const std::string& what) {
    ++actions_;
    history_.push_back({secondsSince(began_), actions_, what});
    if (history_.size() > kHistoryLength) history_.pop_front();
    if (verbose_) std::printf("%8.3f s #%d %s\n", secondsSince(began_), actions_, what.c_str());
  }

  [[noreturn]] void fault(const std::string& what) { throw Fault{what}; }

  std::string beliefText(const Belief& b) const {
    std::string text = "windows shown:";
    for (const Kind k : b.up) text += " " + nameOf(k);
    if (!b.iconic.empty()) text += "; minimised:";
    for (const Kind k : b.iconic) text += " " + nameOf(k);
    text += "; the keyboard on the " + nameOf(b.focus()) + " window";
    if (b.up.contains(Kind::Memo) || b.checkMemoText) text += "; the memo holding \"" + b.memoText + "\"";
    return text;
  }

  std::string report(const Fault& f) {
    std::string text =
        "restless user, seed " + std::to_string(seed_) + ", " + (wm_ ? "under openbox" : "without a window manager") +
        ", at " + std::to_string(secondsSince(began_)) + " s, after action " + std::to_string(actions_) + ":\n  " +
        f.what + "\n  " + look().describe() + "\n  the user believed: " + beliefText(b_) + "\n  the last actions:";
    for (const Done& d : history_) {
      char line[64];
      std::snprintf(line, sizeof line, "\n    %8.3f s #%d ", d.at, d.number);
      text += line + d.what;
    }
    const std::string shot = home_ + "restless-fault.png";
    if (inPath("import") && outputOf({"import", "-window", "root", shot}, display_.name()))
      text += "\n  the screen: " + shot;
    text += "\n  the program's log: " + home_ + "program.log (earlier starts: program-N.log)";
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%g", GetParam().minutes);
    text += "\n  again: KZ_RESTLESS_SEED=" + std::to_string(seed_) + " KZ_RESTLESS_MINUTES=" + minutes +
            " kz-test-app --gtest_filter='*RestlessUser*" + (wm_ ? "UnderOpenbox" : "WithoutAWindowManager") + "*'";
    return text;
  }

  // --- what the user sees --------------------------------------------------------------------------

  Look look() { return eyes_.look(pid_); }

  // The program still runs unless it is ending, and its log holds no sanitizer report.
  void checkProgram() {
    std::error_code error;
    const auto size = std::filesystem::file_size(home_ + "program.log", error);
    if (!error && size != logSize_) {
      logSize_ = size;
      const std::string log = files::readBytes(home_ + "program.log").value_or("");
      for (const char* mark : {"AddressSanitizer", "runtime error:", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
        if (log.find(mark) != std::string::npos)
          fault(std::string("the program's log holds a sanitizer report (") + mark + ")");
    }
    if (!ending_ && !running()) fault("the program ended on its own: " + state());
  }

  static bool sameShape(const Look& a, const Look& b) {
    if (a.focus != b.focus || a.windows.size() != b.windows.size()) return false;
    for (std::size_t i = 0; i < a.windows.size(); ++i)
      if (a.windows[i].id != b.windows[i].id || a.windows[i].viewable != b.windows[i].viewable ||
          a.windows[i].iconic != b.windows[i].iconic)
        return false;
    return true;
  }

  // Looks until `ok` holds and stays so for kSteady; that look, or nullopt after `limit`.
  std::optional<Look> steady(const std::function<bool(const Look&)>& ok, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    // Since when `ok` has held with the same shape; none while it does not hold.
    bool holding = false;
    Clock::time_point since{};
    Look last;
    while (true) {
      checkProgram();
      Look now = look();
      if (!ok(now)) {
        holding = false;
      } else if (!holding || !sameShape(now, last)) {
        holding = true;
        since = Clock::now();
      } else if (Clock::now() - since >= kSteady) {
        return now;
      }
      last = std::move(now);
      if (Clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
  }

  // The X server shows what the belief holds: its windows and the keyboard.
  bool agrees(const Look& l, const Belief& b) const {
    if (l.otherUp() || l.up() != b.up || l.iconic() != b.iconic) return false;
    if (b.up.empty()) return true;  // everything minimised: the keyboard is nowhere of the program's
    return b.anyKeyboard ? b.takesKeys(l.focusKind()) : l.focusKind() == b.focus();
  }

  // Whether the keyboard is where it must be after any action; `why` says what is wrong.
  bool keyboardRight(const Look& l, std::string& why) const {
    if (l.up().empty() && !l.otherUp()) {
      why = l.iconic().empty() ? "the program shows no window" : "";
      return !l.iconic().empty();  // the user minimised them all
    }
    const Shown* f = l.focused();
    if (!f) {
      why = "the keyboard is on " + l.focusText + ", not on a shown window of the program's";
      return false;
    }
    if (f->kind == Kind::Other) {
      why = "the keyboard is on a window the user does not know";
      return false;
    }
    if (l.shown(Kind::Box) && f->kind != Kind::Box) {
      why = "a question is up, and the keyboard is on the " + nameOf(f->kind) + " window, which it blocks";
      return false;
    }
    if (inChain(f->kind))
      for (const Shown& w : l.windows)
        if (disablesTheChain(w.kind)) {
          why = "the keyboard is on the " + nameOf(f->kind) + " window, which the " + nameOf(w.kind) +
                " window disables" + (w.iconic ? " (minimised)" : "");
          return false;
        }
    return true;
  }

  // What the user takes as what the program shows now.
  void adopt(const Look& l) {
    if (agrees(l, b_) && !b_.anyKeyboard) return;
    b_.returnsTo.clear();
    b_.anyKeyboard = false;
    b_.up = l.up();
    b_.iconic = l.iconic();
    if (l.focusKind() != Kind::None) b_.give(l.focusKind());
    std::erase_if(b_.keyboard, [&](Kind k) { return !b_.up.contains(k) && !b_.iconic.contains(k); });
    if (!b_.up.contains(Kind::Box)) b_.question = Question::None;
  }

  // Windows that pass by (a please-wait window) go, and the keyboard settles where it must be.
  void settle() {
    if (!steady([](const Look& l) { return !l.otherUp(); }, kActLimit))
      fault("a window of the program's that the user does not know stays up");
    std::string why;
    const auto l = steady([&](const Look& now) { return keyboardRight(now, why); }, kFocusLimit);
    if (!l) fault(why + " (for " + std::to_string(kFocusLimit.count()) + " s)");
    adopt(*l);
  }

  // Whether a box shows the tick the user set; nullopt when it is out of sight.
  std::optional<bool> tickShown(const Look& l, Tick t) {
    const TickPlace p = placeOf(t, b_);
    const Shown* w = l.shown(p.in);
    if (!w || !l.inSight(*w, p.x, p.y, kTickSize, kTickSize)) return std::nullopt;
    const int dark = eyes_.darkPixels(w->id, p.x, p.y, kTickSize, kTickSize);
    if (verbose_) std::printf("           tick %d: %d dark pixels\n", static_cast<int>(t), dark);
    if (dark < 0) return std::nullopt;
    return dark >= kTickedDarkPixels;
  }

  // The memo's first line, as letters; nullopt when it is out of sight.
  std::optional<int> memoLetters(const Look& l) {
    const Shown* memo = l.shown(Kind::Memo);
    if (!memo || !l.inSight(*memo, 178, 10, 200, 16)) return std::nullopt;
    const int letters = eyes_.glyphs(memo->id, 178, 10, 200, 16);
    return letters < 0 ? std::nullopt : std::optional(letters);
  }

  // The memo's marked numbers as its buttons show them; nullopt when they are out of sight.
  std::optional<std::string> marksShown(const Look& l) {
    const Shown* memo = l.shown(Kind::Memo);
    if (!memo || !l.inSight(*memo, kMarksLeft, kMarksTop, kMarksWidth, kMarksHeight)) return std::nullopt;
    const std::vector<uint8_t> px = eyes_.pixels(memo->id, kMarksLeft, kMarksTop, kMarksWidth, kMarksHeight);
    if (px.empty()) return std::nullopt;
    std::string marks;
    for (int n = 0; n < 43; ++n) {
      const auto [x, y] = markPlace(n);
      const uint8_t blue = px[((y - kMarksTop + 3) * kMarksWidth + (x - kMarksLeft + 3)) * 4];
      marks += blue < 224 ? '1' : '0';
    }
    return marks;
  }

  // Waits until the X server shows one of the beliefs; it becomes the user's. True when what
  // changed showed (a window, the keyboard, the memo's letters, a tick or the on-top state).
  bool verify(const std::string& what, const Beliefs& after) {
    const auto before = b_.shape();
    const std::string memoFileBefore = b_.memoFile, marksFileBefore = b_.marksFile;
    std::size_t which = 0;
    const auto l = steady(
        [&](const Look& now) {
          for (which = 0; which < after.size(); ++which)
            if (agrees(now, after[which])) return true;
          return false;
        },
        kActLimit);
    if (!l) {
      std::string expected;
      for (const Belief& b : after) expected += "\n      " + beliefText(b);
      fault(what + " did not act as the user expects within " + std::to_string(kActLimit.count()) +
            " s; it expected one of:" + expected);
    }
    b_ = after[which];
    bool seen = b_.shape() != before;
    if (b_.anyKeyboard) {
      b_.anyKeyboard = false;
      if (l->focusKind() != Kind::None) b_.give(l->focusKind());
    }
    if (b_.checkMemoText) {
      b_.checkMemoText = false;
      int letters = -1;
      const auto expected = static_cast<int>(lettersIn(b_.memoText));
      if (memoLetters(*l)) {
        if (!waitUntil([&] { return (letters = memoLetters(look()).value_or(expected)) == expected; }, kActLimit))
          fault(what + ": the memo's first line shows " + std::to_string(letters) + " letters, not " +
                std::to_string(expected) + " (\"" + b_.memoText + "\")");
        seen = true;
      }
    }
    if (std::exchange(b_.checkMarks, false) && marksShown(*l)) {
      std::string shown;
      if (!waitUntil([&] { return (shown = marksShown(look()).value_or(b_.marks)) == b_.marks; }, kActLimit))
        fault(what + ": the memo's numbers show marked " + shown + ", not " + b_.marks);
      seen = true;
    }
    if (b_.memoFile != memoFileBefore || b_.marksFile != marksFileBefore) {
      // The memo's close saved what its box held.
      std::string text, marks;
      if (!waitUntil(
              [&] {
                text = files::readBytes(home_ + "MemoData.dat").value_or("");
                marks = files::readBytes(home_ + "Memo2Data.dat").value_or("");
                return text == b_.memoFile && marks == b_.marksFile;
              },
              kActLimit))
        fault(what + ": the memo's close saved \"" + text + "\" and the numbers " + marks + ", the user left \"" +
              b_.memoFile + "\" and " + b_.marksFile);
    }
    for (const Tick t : std::exchange(b_.checkTicks, {})) {
      if (tickShown(*l, t)) {
        std::optional<bool> shown;
        if (!waitUntil([&] { return (shown = tickShown(look(), t)).value_or(b_.tick(t)) == b_.tick(t); }, kActLimit))
          fault(what + ": a box shows " + (*shown ? "ticked" : "unticked") + ", not as the user set it (tick " +
                std::to_string(static_cast<int>(t)) + ")");
        seen = true;
      }
      // Under a window manager the on-top boxes show on their windows too.
      const Kind onTop = t == Tick::MainOnTop ? Kind::Main : t == Tick::MemoOnTop ? Kind::Memo : Kind::None;
      if (wm_ && onTop != Kind::None && l->shown(onTop) && !(onTop == Kind::Main && b_.mainAboveUnsure)) {
        bool above = false;
        if (!waitUntil(
                [&] {
                  const Look now = look();
                  return now.shown(onTop) && (above = now.shown(onTop)->above) == b_.tick(t);
                },
                kActLimit))
          fault(what + ": the " + nameOf(onTop) + " window is " + (above ? "" : "not ") +
                "kept on top, and its box is " + (b_.tick(t) ? "ticked" : "unticked"));
        seen = true;
      }
    }
    return seen;
  }

  // --- how the user acts ---------------------------------------------------------------------------

  void keys(const std::vector<std::string>& typed) {
    std::vector<std::string> argv = {"xdotool", "key"};
    argv.insert(argv.end(), typed.begin(), typed.end());
    if (!outputOf(argv, display_.name())) fault("xdotool key failed");
  }

  std::string keyText(const std::vector<std::string>& typed) {
    std::string text;
    for (const std::string& k : typed) text += (text.empty() ? "" : " ") + k;
    return text;
  }

  const Control& controlOf(Kind in, const std::string& what) {
    for (const Control& c : controls())
      if (c.in == in && what == c.what) return c;
    throw Fault{"no control " + what};
  }
  const Control* quitControl(Kind in) {
    for (const Control& c : controls())
      if (c.in == in && std::string_view(c.what).starts_with("終了")) return &c;
    return nullptr;
  }
  const Control* memoControl(Kind in) {
    for (const Control& c : controls())
      if (c.in == in && std::string_view(c.what).starts_with("メモ")) return &c;
    return nullptr;
  }

  // The action done, and what follows seen: one of the beliefs, or the program's end when the
  // user answered 終了 with はい.
  bool expect(const std::string& what, const Beliefs& after, const std::function<void()>& act) {
    const bool ends = !after.empty() && std::ranges::all_of(after, &Belief::ends);
    ending_ = ends;
    act();
    if (!ends) return verify(what, after);
    b_ = after.front();
    finishEnd(what);
    return true;
  }

  // A control's key typed at the window with the keyboard, and its effect seen.
  bool typeAt(Kind in, const Control& c, const std::string& why = "") {
    note(why + nameOf(in) + ": " + c.what + " by its key (" + c.key + ")");
    return expect(std::string(c.what) + " typed", c.effect(b_), [&] { keys({c.key}); });
  }

  std::pair<int, int> clickPlace(const Control& c, const Shown& w) const {
    int x = c.x < 0 ? w.width + c.x : c.x, y = c.y < 0 ? w.height + c.y : c.y;
    if (c.in == Kind::Data && b_.ignoreSum && y > 300) y -= 160;
    return {x, y};
  }

  bool clickOn(const Shown& w, const Control& c) {
    const auto [x, y] = clickPlace(c, w);
    Belief from = b_;
    if (from.focus() != w.kind) from.switchTo(w.kind);
    const Beliefs after = c.effect(from);
    note(nameOf(w.kind) + ": " + c.what + " clicked at " + std::to_string(x) + "," + std::to_string(y));
    return expect(std::string(c.what) + " clicked", after, [&] {
      if (!display_.mouse(
              {"mousemove", "--window", std::to_string(w.id), std::to_string(x), std::to_string(y), "click", "1"}))
        fault("xdotool click failed");
    });
  }

  // Letters typed at the end of the memo's text, which the first line holds.
  std::vector<std::string> memoTyping(Belief& b) {
    std::vector<std::string> typed = {"alt+h", "Tab", "ctrl+End"};
    const std::size_t n = 1 + pick(6);
    if (lettersIn(b.memoText) + n > kMemoLineLetters) {
      typed.insert(typed.begin(), "alt+b");
      b.memoText.clear();
    }
    for (std::size_t i = 0; i < n; ++i) {
      const char letter = kLetters[pick(sizeof kLetters - 1)];
      typed.insert(typed.end(), {std::string(1, letter), "space"});
      b.memoText += std::string(1, letter) + " ";
    }
    b.checkMemoText = true;
    return typed;
  }

  // --- the probe ------------------------------------------------------------------------------------

  // A key typed at the window with the keyboard must act there: keys that show and leave things
  // as they were, else a key that closes the window, and then the probe of the window that has
  // the keyboard after it.
  void probe(int depth = 0) {
    if (depth > 3) fault("no probe came to an end");
    const Kind f = b_.focus();
    const Look l = look();
    const Shown* w = l.focused();
    if (f == Kind::None || !w) return;  // everything minimised
    const auto closeAndProbeOn = [&] {
      for (const Control& c : controls())
        if (c.in == f && std::string_view(c.what).starts_with("閉じる")) {
          typeAt(f, c, "probe: ");
          settle();
          probe(depth + 1);
          return;
        }
      fault("no probe for the " + nameOf(f) + " window");
    };
    switch (f) {
      case Kind::Box: {
        if (!l.inSight(*w, 0, w->height / 2, w->width, w->height / 2)) {
          // Under a window kept on top: answered キャンセル.
          typeAt(f, controlOf(f, "キャンセル by Escape"), "probe: ");
          settle();
          probe(depth + 1);
          return;
        }
        // Tab moves the box's default button, and Shift+Tab back.
        const auto buttons = [&] { return eyes_.pixels(w->id, 0, w->height / 2, w->width, w->height / 2); };
        const std::vector<uint8_t> before = buttons();
        note("probe: the question's Tab and Shift+Tab");
        for (const char* key : {"Tab", "shift+Tab"}) {
          const std::vector<uint8_t> was = buttons();
          keys({key});
          if (!waitUntil([&] { return buttons() != was; }, kActLimit))
            fault(std::string("probe: ") + key + " did not move the question's button");
        }
        if (buttons() != before) fault("probe: Tab and Shift+Tab left the question's buttons changed");
        return;
      }
      case Kind::Memo:
        if (memoLetters(l) && lettersIn(b_.memoText) < kMemoLineLetters) {
          Belief typed = b_;
          typed.memoText += "x";
          typed.checkMemoText = true;
          note("probe: x typed into the memo");
          keys({"alt+h", "Tab", "ctrl+End", "x"});
          verify("x typed into the memo", {typed});
          Belief erased = b_;
          erased.memoText.pop_back();
          erased.checkMemoText = true;
          note("probe: BackSpace in the memo");
          keys({"BackSpace"});
          verify("BackSpace in the memo", {erased});
        } else {
          closeAndProbeOn();  // its first line out of sight
        }
        return;
      case Kind::Notices:
        if (tickShown(l, Tick::Notice)) {
          typeAt(f, controlOf(f, "お知らせを確認しました(&A)"), "probe: ");
          typeAt(f, controlOf(f, "お知らせを確認しました(&A)"), "probe: ");
        } else {
          closeAndProbeOn();
        }
        return;
      default:
        break;
    }
    const Control* quit = quitControl(f);
    const Control* memo = b_.up.contains(Kind::Memo) || b_.iconic.contains(Kind::Memo) ? nullptr : memoControl(f);
    if (quit && (chance(50) || !memo)) {
      typeAt(f, *quit, "probe: ");
      typeAt(Kind::Box, controlOf(Kind::Box, "キャンセル by Escape"), "probe: ");
    } else if (memo) {
      typeAt(f, *memo, "probe: ");
      typeAt(Kind::Memo, controlOf(Kind::Memo, "閉じる(&A)"), "probe: ");
    } else {
      closeAndProbeOn();  // a tool window while the memo is up
    }
  }

  // --- the choices ----------------------------------------------------------------------------------

  unsigned pick(std::size_t n) { return static_cast<unsigned>(rng_() % n); }
  bool chance(unsigned percent) { return pick(100) < percent; }

  static int weightOf(const Control& c, const Belief& b) {
    const std::string_view what = c.what;
    if (c.in == Kind::Box) return b.question == Question::Quit && c.effect(b).front().ends ? 1 : 3;
    if (what.starts_with("終了")) return 2;
    if (what.starts_with("次へ") || what.starts_with("条件設定") || what == "総数の分布(&S)" || what == "検索(&R)")
      return 6;
    return 4;
  }

  Choice choose() {
    std::vector<Choice> choices;
    const Look l = look();
    const Kind f = l.focused() ? b_.focus() : Kind::None;  // none while everything is minimised
    const bool box = b_.up.contains(Kind::Box);
    // Keys and clicks of the window with the keyboard.
    for (const Control& c : controls()) {
      if (c.in != f || c.effect(b_).empty()) continue;
      const int weight = weightOf(c, b_);
      if (c.key)
        choices.push_back({"key: " + nameOf(f) + " " + c.what, weight, true, [this, f, &c] { return typeAt(f, c); }});
      const Shown* w = l.focused();
      if (c.x != 0 && w && l.showsAt(*w, w->x + clickPlace(c, *w).first, w->y + clickPlace(c, *w).second))
        choices.push_back({"click: " + nameOf(f) + " " + c.what, std::max(1, weight / 2), false,
                           [this, w = *w, &c] { return clickOn(w, c); }});
    }
    if (f == Kind::Memo && l.focused())
      choices.push_back({"click: a memo number", 4, false, [this, w = *l.focused()] {
                           const int n = static_cast<int>(pick(43));
                           Belief marked = b_;
                           marked.marks[n] = marked.marks[n] == '1' ? '0' : '1';
                           marked.checkMarks = true;
                           const auto [x, y] = markPlace(n);
                           note("memo: number " + std::to_string(n + 1) + " clicked");
                           return expect("a memo number clicked", {marked}, [&] {
                             if (!display_.mouse({"mousemove", "--window", std::to_string(w.id), std::to_string(x + 16),
                                                  std::to_string(y + 8), "click", "1"}))
                               fault("xdotool click failed");
                           });
                         }});
    if (f == Kind::Memo)
      choices.push_back({"key: typed into the memo", 8, true, [this] {
                           Belief typed = b_;
                           const std::vector<std::string> k = memoTyping(typed);
                           note("memo: typed " + keyText(k));
                           keys(k);
                           return verify("typing into the memo", {typed});
                         }});
    if (!box && f != Kind::None) {
      if (auto burst = burstChoice()) choices.push_back(std::move(*burst));
    }
    // The other windows: a click that opens a window from one, a click that switches to one, the
    // window manager's close.
    for (const Shown& w : l.windows) {
      if (!w.viewable || w.kind == Kind::Other) continue;
      if (w.kind != f && !box && b_.takesKeys(w.kind))
        for (const Control& c : controls()) {
          if (c.in != w.kind || c.x == 0 || !std::string_view(c.what).starts_with("メモ") || b_.up.contains(Kind::Memo))
            continue;
          if (l.showsAt(w, w.x + clickPlace(c, w).first, w.y + clickPlace(c, w).second))
            choices.push_back(
                {"click: another window's " + std::string(c.what), 1, false, [this, w, &c] { return clickOn(w, c); }});
        }
      if (w.kind != f)
        choices.push_back({"click: into another window", box ? 1 : 3, false, [this, w] { return switchByClick(w); }});
      choices.push_back({"window manager: close", box && w.kind != Kind::Box ? 1 : 2, false,
                         [this, w] { return closeByTheWindowManager(w); }});
    }
    if (wm_) {
      choices.push_back({"window manager: Alt+Tab", 3, false, [this] {
                           note("Alt+Tab");
                           keys({"alt+Tab"});
                           std::this_thread::sleep_for(150ms);
                           return false;
                         }});
      // Most of all the windows the user cannot work in: minimised, or disabled by a window
      // over them.
      for (const Shown& w : l.windows)
        if (w.kind != Kind::Other)
          choices.push_back({"window manager: the task bar's activation", w.iconic || !b_.takesKeys(w.kind) ? 4 : 1,
                             false, [this, w] { return activate(w); }});
      if (!box) {
        for (const Shown& w : l.windows)
          if (w.viewable && w.kind != Kind::Other)
            choices.push_back({"window manager: minimise", 1, false, [this, w] { return minimise({w}); }});
        choices.push_back({"window manager: minimise all", 2, false, [this, l] {
                             std::vector<Shown> all;
                             for (const Shown& w : l.windows)
                               if (w.viewable) all.push_back(w);
                             return minimise(all);
                           }});
      }
      if (l.up().empty() && !l.iconic().empty())
        choices.push_back(
            {"window manager: restore all, then a click", 12, false, [this, l] { return restoreAll(l); }});
    }
    choices.push_back({"end: SIGTERM", 1, false, [this] {
                         endBySignal();
                         return false;
                       }});
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int at = static_cast<int>(pick(static_cast<std::size_t>(total)));
    for (Choice& c : choices)
      if ((at -= c.weight) < 0) return std::move(c);
    return std::move(choices.back());
  }

  // Keys of two to four controls in one go, each for the window that will have the keyboard
  // once the one before has acted (a window opening or closing meanwhile), and all of them must
  // act as if typed slowly.
  std::optional<Choice> burstChoice() {
    Belief sim = b_;
    std::vector<std::string> typed;
    std::string what;
    std::vector<decltype(sim.shape())> shapes = {sim.shape()};
    const std::size_t steps = 2 + pick(3);
    for (std::size_t step = 0; step < steps; ++step) {
      std::vector<std::pair<std::string, Belief>> next;
      std::vector<std::vector<std::string>> nextKeys;
      // A 次へ whose work shows the please-wait window ends the burst: that window takes the
      // keyboard while the work runs (its キャンセル(&A) by key too), so what the user types
      // then goes there, as he sees it come up.
      if (step > 0 && what.ends_with("次へ(&U)")) break;
      for (const Control& c : controls()) {
        if (c.in != sim.focus() || !c.key || !c.typedAhead) continue;
        const Beliefs after = c.effect(sim);
        if (after.size() != 1 || after[0].ends || after[0].anyKeyboard ||
            std::ranges::find(shapes, after[0].shape()) != shapes.end())
          continue;
        next.emplace_back(c.what, after[0]);
        nextKeys.push_back({c.key});
      }
      if (sim.focus() == Kind::Memo) {
        Belief t = sim;
        nextKeys.push_back(memoTyping(t));
        next.emplace_back("typing", t);
      }
      if (next.empty()) break;
      const std::size_t k = pick(next.size());
      sim = next[k].second;
      shapes.push_back(sim.shape());
      typed.insert(typed.end(), nextKeys[k].begin(), nextKeys[k].end());
      what += (what.empty() ? "" : ", ") + nameOf(std::get<2>(shapes[shapes.size() - 2])) + " " + next[k].first;
    }
    if (shapes.size() < 3) return std::nullopt;
    return Choice{"burst: keys across windows", 10, true, [this, sim, typed, what] {
                    note("burst: " + what + " (" + keyText(typed) + ")");
                    keys(typed);
                    return verify("the burst " + what, {sim});
                  }};
  }

  bool switchByClick(const Shown& w) {
    // Under a window manager its title bar or its surface, else its surface: a corner that no
    // control covers.
    const bool title = wm_ && chance(50);
    const int x = title ? w.x + w.width / 2 : w.x + 3, y = title ? w.y - 8 : w.y + 3;
    if (!look().showsAt(w, x, y)) return false;
    note("click into the " + nameOf(w.kind) + " window's " + (title ? "title bar" : "surface"));
    if (!display_.mouse({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}))
      fault("xdotool click failed");
    if (b_.takesKeys(w.kind)) {
      // Its effect is awaited as a key's is: a loaded program handles the click late, and until
      // then the keyboard is still where it was.
      Belief after = b_;
      if (after.focus() != w.kind) after.switchTo(w.kind);
      verify("a click into the " + nameOf(w.kind) + " window", {after});
      return false;
    }
    std::this_thread::sleep_for(150ms);
    settle();
    return false;
  }

  bool closeByTheWindowManager(const Shown& w) {
    note("the window manager's close of the " + nameOf(w.kind) + " window");
    const bool takes = b_.takesKeys(w.kind);
    if (!display_.askToClose(std::to_string(w.id))) fault("the close could not be asked");
    if (!takes) {
      // A window that takes no input now refuses it.
      std::this_thread::sleep_for(300ms);
      return false;
    }
    Belief from = b_;
    if (from.focus() != w.kind) from.returnsTo.clear();
    expect("the window manager's close of the " + nameOf(w.kind) + " window", closedByTheWindowManager(from, w.kind),
           [] {});
    return false;
  }

  // The task bar's (or a pager's) activation: a window that takes keys then has the keyboard.
  bool activate(const Shown& w) {
    note("the task bar's activation of the " + nameOf(w.kind) + " window" + (w.iconic ? " (minimised)" : ""));
    Belief restored = b_;
    restored.up.insert(w.kind);
    restored.iconic.erase(w.kind);
    const bool takes = restored.takesKeys(w.kind);
    if (!outputOf({"wmctrl", "-i", "-a", hex(w.id)}, display_.name())) fault("wmctrl -a failed");
    std::this_thread::sleep_for(150ms);
    settle();
    if (takes && b_.focus() != w.kind)
      fault("the task bar's activation of the " + nameOf(w.kind) + " window left the keyboard on the " +
            nameOf(b_.focus()) + " window");
    return false;
  }

  bool minimise(const std::vector<Shown>& windows) {
    std::string names;
    for (const Shown& w : windows) names += (names.empty() ? "" : ", ") + nameOf(w.kind);
    note("minimised: " + names);
    for (const Shown& w : windows) {
      if (!outputOf({"xdotool", "windowminimize", std::to_string(w.id)}, display_.name()))
        fault("xdotool windowminimize failed");
      std::this_thread::sleep_for(std::chrono::milliseconds(pick(100)));
    }
    if (!steady(
            [&](const Look& l) {
              return std::ranges::all_of(windows, [&](const Shown& w) {
                return std::ranges::any_of(l.windows, [&](const Shown& s) { return s.id == w.id && s.iconic; });
              });
            },
            kActLimit))
      fault("the windows were not minimised");
    return false;
  }

  // Every minimised window back from the task bar, and soon after, as a person who sees them
  // come back (0.3 to 0.6 s: under openbox a click within 0.1 s of a restore lands on the
  // window's frame, as with any X program), a click on a control of the main window (else of
  // the window with the keyboard) that opens the memo.
  bool restoreAll(const Look& l) {
    std::vector<Shown> all;
    for (const Shown& w : l.windows)
      if (w.iconic) all.push_back(w);
    std::ranges::shuffle(all, rng_);
    std::string names;
    for (const Shown& w : all) names += (names.empty() ? "" : ", ") + nameOf(w.kind);
    const auto pause = std::chrono::milliseconds(300 + pick(300));
    note("restored from the task bar: " + names + "; a click " + std::to_string(pause.count()) + " ms later");
    for (const Shown& w : all)
      if (!outputOf({"wmctrl", "-i", "-a", hex(w.id)}, display_.name())) fault("wmctrl -a failed");
    std::this_thread::sleep_for(pause);
    const Look now = look();
    for (const Shown& w : all) {
      b_.iconic.erase(w.kind);
      b_.up.insert(w.kind);
    }
    for (const Kind k : {Kind::Main, b_.focus()}) {
      const Shown* w = now.shown(k);
      const Control* memo = memoControl(k);
      if (!w || !memo || !b_.takesKeys(k)) continue;
      const auto [x, y] = clickPlace(*memo, *w);
      if (!now.showsAt(*w, w->x + x, w->y + y)) continue;
      return clickOn(*w, *memo);
    }
    return false;
  }

  // --- starts and ends --------------------------------------------------------------------------

  void start(bool newNotice) {
    if (newNotice) b_.notice = ++notices_;
    const std::string page =
        "Kazusora データサーバー\r\n" +
        (b_.notice ? "Kazusoraお知らせ：キーの行き先 " + std::to_string(b_.notice) + "\r\n" : std::string());
    if (!server_.setPage("/memocopy/", page)) fault("the notices page could not be served");
    const bool notice = b_.notice && !b_.acknowledged.contains(b_.notice);
    note(std::string("start") + (notice ? ", a notice not yet acknowledged" : "") +
         (b_.mainOnTop ? ", the main window on top" : ""));
    ++starts_;
    logSize_ = 0;
    ending_ = false;
    status_.reset();
    startProgram(display_.name());
    if (!waitUntil([&] { return (exists("DataFolder") && !look().up().empty()) || !running(); }, kWaitLimit))
      fault("no window of the program's came up");
    checkProgram();
    Belief b = b_;
    b.up.clear();
    b.iconic.clear();
    b.keyboard.clear();
    b.returnsTo.clear();
    b.anyKeyboard = false;
    b.question = Question::None;
    b.conditionsSet = false;
    b.countFrom = Kind::None;
    b.memoText.clear();
    b.noticeTicked = false;
    b.ends = false;
    b.mainAboveUnsure = false;
    b.open(notice ? Kind::Notices : Kind::Main);
    b.checkTicks = {notice ? Tick::Notice : Tick::MainOnTop};
    b_.keyboard.clear();
    verify("the start", {b});
  }

  void endBySignal() {
    note("SIGTERM");
    ending_ = true;
    const auto took = endWith({SIGTERM});
    filesHoldWhatTheUserDid("SIGTERM", took);
  }

  void finishEnd(const std::string& how) {
    ending_ = true;
    const auto asked = Clock::now();
    if (!waitUntil([&] { return !running(); }, kWaitLimit)) fault(how + ": the program did not end");
    filesHoldWhatTheUserDid(how, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked));
  }

  void filesHoldWhatTheUserDid(const std::string& how, std::chrono::milliseconds took) {
    ++ends_;
    // The shutdown notes the notice as acknowledged when its box is ticked.
    if (b_.up.contains(Kind::Notices) && b_.noticeTicked) b_.acknowledged.insert(b_.notice);
    if (b_.memoSave && (b_.up.contains(Kind::Memo) || b_.iconic.contains(Kind::Memo))) {
      b_.memoFile = b_.memoText;
      b_.marksFile = b_.marks;
    }
    {
      const bool failedBefore = HasFailure();
      expectEndedThroughTheShutdown(took, kWaitLimit);
      if (!failedBefore && HasFailure()) fault(how + ": the program did not end through its shutdown");
    }
    const std::string log = home_ + "program.log";
    std::filesystem::rename(log, home_ + "program-" + std::to_string(starts_) + ".log");
    const auto settings = files::readBytes(home_ + "AppData.dat");
    std::vector<std::string> fields(1);
    for (const char c : settings.value_or(""))
      if (c == '#')
        fields.emplace_back();
      else
        fields.back() += c;
    const struct {
      int field;
      bool value;
      const char* what;
    } stored[] = {{70, b_.memoSave, "the memo's save box"},
                  {72, b_.ignoreSum, "総数に拘らない"},
                  {160, b_.memoOnTop, "the memo's on-top box"},
                  {183, b_.mainOnTop, "the main window's on-top box"}};
    for (const auto& s : stored)
      if (fields.size() <= std::size_t(s.field) || fields[s.field] != (s.value ? "1" : "0"))
        fault(how + ": the settings hold " + s.what + " " +
              (fields.size() > std::size_t(s.field) ? fields[s.field] : "(none)") + ", the user left it " +
              (s.value ? "ticked" : "unticked"));
    const std::string memo = files::readBytes(home_ + "MemoData.dat").value_or("");
    if (memo != b_.memoFile)
      fault(how + ": MemoData.dat holds \"" + memo + "\", the user left \"" + b_.memoFile + "\"");
    const std::string marks = files::readBytes(home_ + "Memo2Data.dat").value_or("");
    if (marks != b_.marksFile)
      fault(how + ": Memo2Data.dat holds \"" + marks + "\", the user left \"" + b_.marksFile + "\"");
    b_.up.clear();
    b_.iconic.clear();
    b_.keyboard.clear();
  }

  PrivateDisplay display_;
  Eyes eyes_;
  bool wm_ = false;
  bool verbose_ = std::getenv("KZ_RESTLESS_VERBOSE") != nullptr;
  unsigned seed_ = 0;
  std::mt19937 rng_;
  Belief b_;
  bool ending_ = false;
  std::uintmax_t logSize_ = 0;
  int notices_ = 0;  // the notices the server has had
  struct Done {
    double at;
    int number;
    std::string what;
  };
  std::deque<Done> history_;
  Clock::time_point began_ = Clock::now();
  int actions_ = 0, starts_ = 0, ends_ = 0;
  std::map<std::string, int> tally_;
};

TEST_P(RestlessUser, KeepsTheKeyboardOnAWindowThatTakesIt) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  if (GetParam().wm && (!inPath("openbox") || !inPath("wmctrl"))) GTEST_SKIP() << "needs openbox and wmctrl";
  if (!display_.start()) GTEST_SKIP() << "no X server could be started";
  if (GetParam().wm) {
    ASSERT_TRUE(display_.startWindowManager(home_)) << "openbox did not take the display";
  }
  ASSERT_TRUE(eyes_.open(display_.name()));
  // The pointer off every window: without a window manager the server's focus starts as the
  // pointer's root, which would hand the keys to the window under it.
  ASSERT_TRUE(display_.mouse({"mousemove", "1279", "1023"}));
  ASSERT_NO_FATAL_FAILURE(serveTheDrawTable());  // for the data-count window's history
  try {
    walk();
  } catch (const Fault& f) {
    ADD_FAILURE() << report(f);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessUser, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

}  // namespace
}  // namespace kz
