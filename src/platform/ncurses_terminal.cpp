#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <poll.h>

#include <csignal>
#include <clocale>
#include <cstring>
#include <thread>

namespace platform {

namespace {
// Console colour index (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 grey) to the curses colour of the same look.
const short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

volatile std::sig_atomic_t hangUp = 0;
void onHangUp(int) { hangUp = 1; }

// A hang-up or termination interrupts the key wait (no SA_RESTART), so the program
// ends through its normal quit path: files closed, temporary file deleted.
void catchHangUp() {
  struct sigaction sa {};
  sa.sa_handler = onHangUp;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// A blocking read came back empty: true when no key can ever come (end of
// input, a closed terminal, a hang-up), false for a mere interruption.
bool inputGone() {
  if (hangUp) return true;
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  // Readable yet no key read: the end of the input.
  return (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}
}  // namespace

NcursesTerminal::NcursesTerminal() {
  std::setlocale(LC_ALL, "");
  if (!std::getenv("ESCDELAY")) set_escdelay(25);
  // initscr() would end the program itself on an unknown terminal, and a
  // terminal without cursor addressing would show a blank screen: both are
  // refused here with a word.
  if (!newterm(nullptr, stdout, stdin)) {
    error_ = "ORDINEX cannot start the terminal (is TERM set?).";
    return;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    const char* term = std::getenv("TERM");
    error_ = std::string("ORDINEX needs a terminal that can place the cursor; TERM=") +
             (term ? term : "") + " cannot.";
    return;
  }
  active_ = true;
  if (COLS < 80 || LINES < 25) {
    int c = COLS, l = LINES;
    shutdown();
    error_ = tooSmallText(c, l, 25);
    return;
  }
  catchHangUp();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    colours_ = COLORS >= 16 && COLOR_PAIRS > 128 ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < colours_; ++fg) {
        short pair = colourPairIndex(fg, bg, colours_);
        if (pair == 0) continue;  // fixed by curses
        short f = colours_ == 16 ? short((fg & 8) | kCursesColour[fg & 7]) : kCursesColour[fg];
        init_pair(pair, f, kCursesColour[bg]);
      }
  }
  ok_ = true;
}

std::string tooSmallText(int columns, int lines, int needed) {
  return "ORDINEX needs a terminal of at least 80 columns by " + std::to_string(needed) +
         " lines; this one has " + std::to_string(columns) + " by " + std::to_string(lines) + ".";
}

short colourPairIndex(int fg, int bg, int colours) {
  if (colours >= 16) return short(bg * 16 + fg + 1);
  int index = bg * 8 + (fg & 7);
  return short(index == 7 ? 0 : index == 0 ? 7 : index);
}

NcursesTerminal::~NcursesTerminal() { shutdown(); }

void NcursesTerminal::shutdown() {
  if (active_) {
    curs_set(1);
    endwin();
    active_ = false;
  }
}

int NcursesTerminal::maxLines() const { return LINES; }

void NcursesTerminal::draw(const core::ScreenState& s) {
  lastDraw_ = std::chrono::steady_clock::now();
  if (tooSmall()) {
    // Shrunk while running: say so instead of a clipped screen; the screen
    // comes back whole at the next draw after the terminal grows again.
    erase();
    curs_set(0);
    mvaddstr(0, 0, tooSmallText(COLS, LINES, s.lines).c_str());
    refresh();
    return;
  }
  for (int r = 0; r < s.lines && r < LINES; ++r) {
    for (int c = 0; c < 80; ++c) {
      const core::Cell& cell = s.cells[size_t(r) * 80 + c];
      int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
      attr_t a = A_NORMAL;
      if (cell.attr & 128) a |= A_BLINK;
      if (colours_ < 16 && (fg & 8)) a |= A_BOLD;
      wchar_t wc[2] = {wchar_t(cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, wc, a, has_colors() ? colourPairIndex(fg, bg, colours_) : 0, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  if (s.cursorShape == core::CursorShape::Hidden) {
    curs_set(0);
  } else {
    curs_set(s.cursorShape == core::CursorShape::Insert ? 2 : 1);
    move(s.cursorY - 1, s.cursorX - 1);
  }
  refresh();
}

void NcursesTerminal::present(const core::ScreenState& screen) {
  last_ = &screen;
  draw(screen);
}

bool NcursesTerminal::tooSmall() const {
  return COLS < 80 || LINES < (last_ ? last_->lines : 25);
}

bool NcursesTerminal::fetch(bool block) {
  if (haveKey_) return true;
  nodelay(stdscr, block ? FALSE : TRUE);
  for (;;) {
    if (hangUp) {
      if (block) throw InputEnded();
      pending_ = RawKey{27, 0, false};  // work under way stops as after Escape
      haveKey_ = true;
      return true;
    }
    wint_t wc = 0;
    int rc = get_wch(&wc);
    if (rc == ERR) {
      if (!block) return false;
      if (inputGone()) throw InputEnded();
      continue;
    }
    RawKey k;
    if (rc == KEY_CODE_YES) {
      switch (wc) {
        case KEY_HOME: k.scan = scan::Home; break;
        case KEY_END: k.scan = scan::End; break;
        case KEY_UP: k.scan = scan::Up; break;
        case KEY_DOWN: k.scan = scan::Down; break;
        case KEY_LEFT: k.scan = scan::Left; break;
        case KEY_RIGHT: k.scan = scan::Right; break;
        case KEY_PPAGE: k.scan = scan::PgUp; break;
        case KEY_NPAGE: k.scan = scan::PgDn; break;
        case KEY_IC: k.scan = scan::Ins; break;
        case KEY_DC: k.scan = scan::Del; break;
        case KEY_BTAB: k.scan = scan::ShiftTab; break;
        case KEY_BACKSPACE: k.ch = 8; break;
        case KEY_ENTER: k.ch = 13; break;
        case KEY_RESIZE:
          if (last_) draw(*last_);
          if (!block) return false;
          continue;
        default:
          if (wc >= KEY_F(1) && wc <= KEY_F(10)) {
            k.scan = uint8_t(scan::F1 + (wc - KEY_F(1)));
          } else if (wc == KEY_F(15)) {  // Shift-F3 on xterm-like terminals
            k.scan = scan::ShiftF3;
          } else {
            const char* name = keyname(int(wc));
            if (name && std::strcmp(name, "kLFT5") == 0) k.scan = scan::CtrlLeft;
            else if (name && std::strcmp(name, "kRIT5") == 0) k.scan = scan::CtrlRight;
            else continue;  // a key the program does not use
          }
      }
    } else {
      if (wc == 0) {
        k = RawKey{' ', 0, true};  // Ctrl-Space
      } else if (wc == 127) {
        k.ch = 8;
      } else if (wc == '\n') {
        k.ch = 13;
      } else if (wc < 128) {
        k.ch = uint8_t(wc);
      } else {
        k.ch = unicodeToCp437(char32_t(wc));
        if (k.ch == 0) continue;
      }
    }
    // The user cannot see what a key would do while the size message shows:
    // it is dropped. A resize, a hang-up or the end of input still act.
    if (tooSmall()) {
      if (!block) return false;
      continue;
    }
    pending_ = k;
    haveKey_ = true;
    return true;
  }
}

void NcursesTerminal::waitForKey() {
  if (last_) draw(*last_);
  fetch(true);
}

RawKey NcursesTerminal::readKey() {
  if (last_) draw(*last_);
  fetch(true);
  haveKey_ = false;
  return pending_;
}

bool NcursesTerminal::keyPressed() {
  if (last_ && std::chrono::steady_clock::now() - lastDraw_ > std::chrono::milliseconds(50))
    draw(*last_);
  return fetch(false);
}

void NcursesTerminal::beep(int, int) {
  if (active_) ::beep();
}

void NcursesTerminal::delay(int milliseconds) {
  if (last_) draw(*last_);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
