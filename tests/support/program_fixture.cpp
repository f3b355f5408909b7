/*
 * Sets up, and afterwards puts back, the environment the tests share. SetUp resets the forms
 * runtime, state, module hooks and endpoints, keeps a copy of services() and points it at the
 * fixture's doubles and temporary folder. TearDown detaches the front end and restores that copy.
 * The other members drive the loopback servers, the clock, message boxes, clicks and files through
 * those doubles and the automation surface.
 */
#include "program_fixture.h"

#include <stdexcept>

#include "core/state.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/files.h"

namespace kz::testing {

void ProgramFixture::SetUp() {
  forms::resetForms();
  resetState();
  resetModuleHooks();
  endpoints::resetAll();
  // Copied before any service is replaced, so TearDown restores every service whatever the test
  // changed in between.
  saved_ = services();
  services().clock = clock;
  services().random = std::make_shared<SeededRandom>(1);
  services().http = http;
  services().desktop = desktop;
  services().instanceLock = lock;
  services().programFolder = folder.path();
  g.gAppFolder = folder.path();
  forms::setFrontEnd(&front);
}

void ProgramFixture::TearDown() {
  // Undoes SetUp's last step first.
  forms::setFrontEnd(nullptr);
  forms::resetForms();
  services() = saved_;
  resetModuleHooks();
  resetState();
  endpoints::resetAll();
}

void ProgramFixture::useLoopbackServers() {
  services().http = makeCurlHttp();
  ASSERT_TRUE(servers.start()) << "a loopback server cannot listen";
  // Offset 0 installs Date sources that follow the test clock from the start.
  setServerDateOffset(0);
}

void ProgramFixture::setServerDateOffset(long long seconds) {
  for (tools::DataServer* s : {&servers.dataServer, &servers.portal})
    // The clock itself, not the fixture's member: the servers' threads may still answer while
    // the fixture's members go (the clock is destroyed before the servers).
    s->setDateSource([clock = clock, seconds] { return tools::httpDate(clock->now().addSeconds(seconds)); });
}

void ProgramFixture::serveBundledSites() {
  // Captures the shared clock, as setServerDateOffset does, so all four sites follow the clock's
  // later settings.
  const tools::JapanNow now = [clock = clock] { return clock->now(); };
  tools::serveDataServerSite(servers.dataServer, bundledDraws(), now);
  tools::servePortalSite(servers.portal, now);
  tools::serveMirrorSite(servers.mirror1, bundledDraws(), now);
  tools::serveMirrorSite(servers.mirror2, bundledDraws(), now);
  servers.dataServer.setPage("/memocopy/", "Kazusora データサーバー\r\n");
}

std::shared_ptr<const tools::DrawBook> bundledDraws() {
  // Loaded once per process on the first call; a file that does not load throws with the loader's
  // error.
  static const std::shared_ptr<const tools::DrawBook> book = [] {
    std::string error;
    auto loaded = tools::DrawBook::load(KZ_BUNDLED_DRAWS_CSV, &error);
    if (!loaded) throw std::runtime_error(error);
    return std::make_shared<const tools::DrawBook>(std::move(*loaded));
  }();
  return book;
}

std::string bundledHistory(int draws) {
  const auto all = bundledDraws()->upTo(draws);
  std::string text;
  // Walks backwards so the newest draw comes first: bundledHistory(3) gives the records of draws
  // 3, 2 and 1.
  for (auto it = all.rbegin(); it != all.rend(); ++it) text += tools::drawRecord(*it) + "\r\n";
  return text;
}

void ProgramFixture::writeHistory(int draws) { writeFile("出目データ.txt", bundledHistory(draws)); }

void ProgramFixture::setClock(int y, int m, int d, int hh, int nn, int ss) {
  clock->set(*DateTime::fromParts(y, m, d, hh, nn, ss));
}

std::vector<Box> ProgramFixture::boxes() const {
  std::vector<Box> out;
  for (const auto& b : front.messageBoxes()) out.push_back({b.style, b.text});
  return out;
}

bool ProgramFixture::click(std::string_view form, std::string_view control, std::source_location where) {
  const ua::Result r = ua::click(form, control);
  // The failure is reported at the caller's line; r.failed() separates a click that cannot be made
  // from one the control ignored.
  if (!r.done()) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the click on " << form << "." << control << (r.failed() ? " cannot be made: " : " was ignored: ")
        << r.message;
  }
  return r.done();
}

std::string ProgramFixture::read(std::string_view form, std::string_view control, std::string_view property) const {
  // A placeholder instead of an empty string, so a failed read shows in an expectation's message.
  return ua::read(form, control, property).value_or("<unreadable>");
}

std::string ProgramFixture::fileText(const std::string& name) const {
  return files::readText(file(name)).value_or("<missing>");
}

void ProgramFixture::writeFile(const std::string& name, const std::string& text) {
  ASSERT_TRUE(files::writeText(file(name), text)) << name;
}

}  // namespace kz::testing
