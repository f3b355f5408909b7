#include "runner.h"

namespace kz::scenario {

std::string_view helpText() {
  return R"(usage: kz-scenario [--keep DIR] [--times] [--qt] FILE...

Runs each scenario script against the whole program, headless, with a fresh program folder,
the test clock (2024-01-10 14:00:00 Japan time, standing still), seed 1 and its own loopback
data server, portal and mirrors. Prints FILE:LINE: expected ..., got ... per failed
expectation, the print values, then N passed, M failed. Exit 0 only when every scenario
passed. --keep DIR leaves the program folder of the last scenario in DIR.
--times prints after each script its five slowest commands: FILE:LINE: MS ms COMMAND.
--qt runs the scripts through the Qt front end (QT_QPA_PLATFORM=offscreen unless set): every
window is created and drawn, each command ends with the event loop drawing what changed;
message boxes, pop-up menus, file dialogs, the clock and the pumps are the scripts' as
headless. The pointer commands (click, rclick, dblclick, mousedown, mouseup, hover, row,
dblrow, cell, rcell, dblcell, drag, when's click) become mouse input at the place of the
control, list row (scrolled into view first), grid cell or the form's bare surface, taken by
whatever lies there as a user's would be: a place covered by another control fails the
command (FORM CONTROL cell(R,C) is covered by NAME), as does one not on screen. After every
command each shown window's focus must be on the control the model's focus is on, else the
scenario fails there.

Scripts: one command per line; # begins a comment at the start of a word; arguments are
separated by blanks, one with blanks or an empty one is written in double quotes with \" \\
\n \r \t escapes; a word <<END takes the lines up to END as one text, joined with CR LF.
In every argument {server}, {portal}, {mirror1} and {mirror2} stand for that server's address
(http://127.0.0.1:PORT, no final /), e.g. file user1.txt {server}/mine.html.
CONTROL "" means the form itself; a control array element is Name(i).

Setup
  clock YYYY-MM-DD HH:MM:SS          sets the Japan-time clock; it stands still unless moved
  advance SECONDS                    moves the clock forward
  tick SECONDS                       every pump turn moves the clock SECONDS forward, so that a
                                     wait for a later time ends (tick 0, the default: it stands)
  seed N                             seeds the random generator
  folder-length N                    the program folder path (final / included) is N characters
  other-instance                     the single-instance lock finds another instance running
  file NAME TEXT / file NAME <<END   writes a file in the program folder (CP932)
  file-bytes NAME HEX                writes exact bytes
  remove NAME                        deletes a file, or a folder with everything in it
  history DRAWS                      writes the draw-history file: draws 1 to DRAWS, newest first
  server page PATH TEXT              the data server answers GET PATH with this body (CP932), 200
  server table PATH ROWS [OPTION...] the data server answers PATH with a draw table of the bundled
                                     history: draws 1 to ROWS, or ROWS latest, latest-N, latest+N:
                                     the newest draw out at the clock, less or more N, as it moves.
                                     OPTIONs: one-digit (numbers below 10 without the leading
                                     zero, draw 1's row - the check record - kept), lower (every
                                     tag in lower case), no-check (draw 1's numbers in descending
                                     order, so the check record is nowhere), br TEXT (what ends
                                     each row, <BR> by default), length N (the body between <P>
                                     and </P> filled with blanks after the rows, or cut, to N
                                     characters)
  server status PATH CODE            the data server answers PATH with that status and its text
  server date OFFSET|none|TEXT       the Date header: clock + OFFSET seconds, absent, or a text
  server down / server up            nothing listens at its address / it listens again
  portal ..., mirror 1 ..., mirror 2 ...
                                     the same commands for the portal and each mirror (a mirror
                                     serves its table at /sogo.html)
  state VARIABLE VALUE               sets a process-wide variable (NAME(i) for an element)
  prop FORM CONTROL PROPERTY VALUE   sets a property as the program's code would (events fire)
  items FORM CONTROL ITEM...         clears a list and adds the items, as code would
  call PROCEDURE                     runs an argument-free procedure of the shared module
  answer yes|no|cancel|ok [COUNT]    queues answers for the next message boxes
  file-dialog NAME|cancel            queues an answer for the next file dialog: NAME in the
                                     program folder (its full path), or Cancel
  start                              starts the program as a double-click would

A message box or file dialog with no queued answer fails the scenario (the program gets Cancel,
No or OK).

Actions
  click FORM CONTROL                 left press and release: MouseDown, MouseUp, Click
  rclick, dblclick FORM CONTROL      right press and release; a left double-click (DblClick)
  mousedown, mouseup FORM CONTROL BUTTON
                                     one mouse event (BUTTON 1 left, 2 right, 4 middle)
  hover FORM CONTROL [ROW [COL]]     the pointer moves over the control, a list row or a grid
                                     cell, with no button held (MouseMove: hover colours)
  key FORM CONTROL TEXT              types the characters one by one (KeyPress, then the text)
  keycode FORM CONTROL CODE          presses a key by code or name: Enter, Escape, Back, Down...
  paste FORM CONTROL TEXT            pastes the text as Ctrl+V would, the clipboard holding it
  press FORM KEY                     presses a key where the form's focus is: a name, letter or
                                     digit after modifiers (Tab, Shift+Tab, Ctrl+Tab, Down, 7)
  alt FORM LETTER                    Alt and the letter: the control with that access key acts
  set FORM CONTROL VALUE             changes the value as the user would: check box 0/1, option
                                     True, spin value, text, list index, combo text, tab index
  row FORM LIST ROW                  clicks a list row (it is selected, then Click)
  dblrow FORM LIST ROW               double-clicks a list row (Click, then DblClick)
  cell FORM GRID ROW COL             clicks a grid cell
  rcell FORM GRID ROW COL            right-clicks a grid cell (the current cell stays)
  dblcell FORM GRID ROW COL          double-clicks a grid cell
  drag FORM GRID ROW COL ROW2 COL2   left press on one cell, MouseMove with the button held over
                                     each cell of the way, release on the other (then Click)
  menu ITEM                          picks an item (name or caption) of the pop-up menu the
                                     command before it shows
  close FORM                         clicks the window's close box
  pump [N]                           runs the message pump
  when FORM CONTROL PROPERTY VALUE click FORM CONTROL
                                     one click made inside a later pump, once the property
                                     reads VALUE (input that arrives while a loop runs)

Expectations and output
  expect msgbox STYLE TEXT           the oldest box not yet matched had this style and text
  expect no-msgbox                   every message box shown so far has been matched
  expect FORM CONTROL PROPERTY VALUE the property reads VALUE (caption, text, value, enabled,
                                     visible, backcolor, listcount, list(i), listindex,
                                     cell(r,c), cellcolor(r,c), tooltip)
  expect loaded|unloaded|visible|hidden FORM
                                     the form's state
  expect file NAME TEXT              the file's CP932 content equals the text
  expect file-size NAME BYTES, expect no-file NAME, expect file-matches NAME REGEX
                                     size; absence; a regular expression over the decoded text
  expect file-dialog open|save FILTER
                                     the oldest file dialog not yet matched was of this kind,
                                     with this filter
  expect server requests PATH COUNT  the data server has had COUNT requests for PATH since the
                                     scenario began (also expect portal ..., expect mirror N ...)
  expect state VARIABLE VALUE        a process-wide variable reads VALUE
  expect ended / expect running      whether the program has ended
  expect clipboard TEXT              what the program put on the clipboard
  expect focus FORM CONTROL          the control that has the form's focus ("" for none)
  expect tab-walk FORM               Tab from the focus goes round every stop of the form once
                                     (each control that takes the focus now and no other
                                     control covers, an option group once) back to the first,
                                     and Shift+Tab the other way; --qt: each stop is seen on
                                     screen, each covered control is not
  expect whole FORM                  the shown form draws every visible caption, text, list
                                     row and grid cell whole: none is cut by its control or
                                     column (headless: the model's text measure and margins;
                                     --qt: as Qt draws them). Else names each cut text
  print FORM CONTROL PROPERTY / print state VARIABLE / print file NAME
                                     prints the value
)";
}

}  // namespace kz::scenario
