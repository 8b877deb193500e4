// The real window: opening it with its renderer, turning its events into the game's input,
// keeping it responsive through the game's pauses and while the player holds the game, and
// closing it. The window's own keys are taken out before the game looks (windowkeys.cpp).
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/overlay.h"
#include "frontend/pad.h"
#include "frontend/timeline.h"
#include "frontend/spots.h"
#include "platform/driver.h"
#include "platform/input.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/target.h"
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>

SDL_Window* gWindow = nullptr;
SDL_Renderer* gScreen = nullptr;

namespace {

int canvasw = kCanvasW, canvash = kCanvasH; // pixels
bool closeasked = false;        // the window's close button, or the system, asked to end
bool reshow = false;            // the window was resized or uncovered: show the frame again
Uint64 lastpump = ~0ull;        // SDL_GetTicks64 of the last event handling, if any
std::deque<InputEvent> pending; // the game's input, in arrival order, not yet handed over
uint64_t downflip = 0;          // the left button's release waits while the flips are below it
bool downmidframe = false;      // its press was handed over in the middle of a frame
bool swallowed = false;         // the left button went down in the letterbox bars
uint64_t shownoverlay = ~0ull;  // OverlayKey() of the picture on screen
uint64_t showncontrols = ~0ull; // and its ControlsKey()

// The Escape by which a game in play ends when its window is closed.
enum class CloseEscape { None, Queued, Given };
CloseEscape closeescape = CloseEscape::None;
uint64_t closegivenat = 0; // the flip after which it was handed to the game

Uint64 catchbegan = 0, catchtold = 0; // SDL_GetTicks64 when catching up began, and last told

void setwindowicon() {
    std::string path = FindDataFile("korbeth-td-icon.bmp", nullptr);
    if (path.empty()) return;
    if (SDL_Surface* icon = SDL_LoadBMP(path.c_str())) {
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
        SDL_SetWindowIcon(gWindow, icon);
        SDL_FreeSurface(icon);
    }
}

bool incanvas(int x, int y) { return x >= 0 && y >= 0 && x < canvasw && y < canvash; }

// The driver's input alone: a replay plays, or a continued game catches up; the player only
// watches.
bool driven() {
    Feed f = CurrentFeed();
    return f == Feed::Driver || f == Feed::Unseen;
}

// A watched recording is to be taken to another flip: whatever holds the game lets it go there.
bool seekasked() { return gDriver && gDriver->seekasked(); }

// The game stands still: paused, or asked whether to end; never once the window is to close,
// nor while a seek waits to be made (a paused game stays paused at the flip it is taken to).
bool holding() {
    return !closeasked && !seekasked() &&
           (gControls.paused || PadAsking() || gControls.question != Question::None);
}

// The menu is up and drawn; one a page turned off for its own takes no key.
bool menuup() { return gControls.paused && MenuUp() && MenuDrawn(); }

// The game is in play, not on a screen that takes no Escape (the title, the victory, the pause
// after a lost game): it told of its side panel's build buttons in its last frame.
bool inplay() {
    for (const SpotTold& s : LastSpots().targets)
        if (s.spot == Spot::BuildButton) return true;
    return false;
}

// Escape, from the keyboard: watching stops as ever; otherwise it asks first, "End this game?"
// in play and "Quit the game?" elsewhere, unless the player asked for the immediate end. A key
// from no place on a keyboard is a page's End button pressing Escape, which has asked already.
void escape(const SDL_KeyboardEvent& e) {
    bool asked = e.keysym.scancode == SDL_SCANCODE_UNKNOWN;
    if (driven() || !gControls.confirmend || asked) return EndByEscape();
    gControls.question = inplay() ? Question::EndGame : Question::Quit;
}

// The question answered by a key: Escape again or Enter ends, as the window's close ends (the
// game in play handed its Escape, a screen that takes none ended by the window); any other key
// goes on, and none of them reaches the game.
void answer(SDL_Keycode sym) {
    gControls.question = Question::None;
    if (sym == SDLK_ESCAPE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER) closeasked = true;
}

// What the menu asks of the window, carried out at once so that it is heard or seen.
void carryout(MenuDoes what) {
    switch (what) {
    case MenuDoes::Nothing: break;
    case MenuDoes::Volumes: ApplyVolume(); break;
    case MenuDoes::FullScreen: ToggleFullscreen(); break;
    case MenuDoes::Resume: gControls.paused = false; break;
    case MenuDoes::AskEnd:
        gControls.paused = false;
        gControls.question = inplay() ? Question::EndGame : Question::Quit;
        break;
    }
}

// A key, a button or a click while the menu or the question is up: theirs alone, never the
// game's. False for what they leave to the rest of the window (its own keys, moves).
bool menuevent(const SDL_Event& e) {
    bool asked = gControls.question != Question::None;
    if (!asked && !menuup()) return false;
    switch (e.type) {
    case SDL_KEYDOWN:
        if (asked) {
            if (!e.key.repeat) answer(e.key.keysym.sym);
            return true;
        }
        if (MenuKey k; WindowMenuKey(e.key, &k)) {
            // A held arrow goes on stepping; a held Enter or Escape acts once.
            if (!e.key.repeat || k == MenuKey::Up || k == MenuKey::Down || k == MenuKey::Left ||
                k == MenuKey::Right)
                carryout(MenuPress(k));
            return true;
        }
        return false;
    case SDL_CONTROLLERBUTTONDOWN:
        if (asked) {
            gControls.question = Question::None; // B goes on, and so does any other button
            return true;
        }
        if (MenuKey k; PadMenuPress(e, &k)) {
            carryout(MenuPress(k));
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        swallowed = true; // its release is the menu's too
        if (asked)
            gControls.question = Question::None;
        else
            carryout(MenuClick(e.button.x, e.button.y));
        return true;
    default: return false;
    }
}

void queue(const InputEvent& e) {
    if (driven()) return;
    // While paused the game sees nothing; a release still reaches it afterwards, so that a
    // button let go during the pause is not held for ever.
    if (holding() && e.verb != InputEvent::Up) return;
    pending.push_back(e);
}

void queuepointer(int x, int y) {
    // The game's grid arithmetic, and the replay format, want a pointer inside the canvas.
    InputEvent e{InputEvent::Move};
    e.x = std::clamp(x, 0, canvasw - 1), e.y = std::clamp(y, 0, canvash - 1);
    queue(e);
}

// The recording being watched, when its driver gives it a timeline with flips to go to.
const Timeline* watchedline() {
    const Timeline* t = CurrentFeed() == Feed::Driver ? gDriver->timeline() : nullptr;
    return t && t->last > 0 ? t : nullptr;
}

// The pointer on the timeline: a press on the bar seeks there, and a drag seeks as it goes (a
// seek replays at most a second or so of flips, unseen). True when the timeline took it.
bool timelinepointer(const SDL_Event& e) {
    if (!watchedline()) return false;
    int64_t to = -1;
    switch (e.type) {
    case SDL_MOUSEMOTION: to = TimelinePointer(float(e.motion.x), float(e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        to = TimelinePress(float(e.button.x), float(e.button.y));
        if (to < 0) return false;
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) TimelineRelease();
        return false;
    default: return false;
    }
    if (to >= 0) WindowSeek(to);
    return e.type == SDL_MOUSEBUTTONDOWN;
}

// Mouse positions arrive already mapped to canvas pixels by the renderer's logical size; in
// the letterbox bars they fall outside the canvas. Only the left button reaches the game: it
// is the only one the game reads, and the only one a replay can hold.
void handle(const SDL_Event& e) {
    if (!driven() && menuevent(e)) return;
    if (PadEvent(e)) return;
    if (timelinepointer(e)) return;
    switch (e.type) {
    case SDL_KEYDOWN:
        // The timeline's keys repeat while held: a held Left or ',' goes on seeking.
        if (watchedline() && TimelineKey(e.key)) break;
        if (e.key.repeat || WindowKey(e.key)) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) {
            escape(e.key);
            break;
        }
        if (e.key.keysym.sym >= 0 && e.key.keysym.sym < 512) {
            InputEvent k{InputEvent::Key};
            k.key = e.key.keysym.sym;
            queue(k);
        }
        break;
    case SDL_MOUSEMOTION:
        PadMouseSeen(e.motion.x, e.motion.y);
        queuepointer(e.motion.x, e.motion.y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
        // Touch comes as mouse events too, which move the game's pointer; here it only hides
        // the controller's.
        PadMouseSeen(int(e.tfinger.x * float(canvasw)), int(e.tfinger.y * float(canvash)));
        break;
    case SDL_MOUSEBUTTONDOWN:
        PadMouseSeen(e.button.x, e.button.y);
        if (e.button.button != SDL_BUTTON_LEFT) break;
        // A press in the bars beside the canvas is no press, only a move: clamped to the
        // canvas's edge it would buy or place whatever lies there.
        swallowed = !incanvas(e.button.x, e.button.y);
        queuepointer(e.button.x, e.button.y);
        if (!swallowed) queue({InputEvent::Down});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        if (swallowed) {
            swallowed = false;
            break;
        }
        queuepointer(e.button.x, e.button.y);
        queue({InputEvent::Up});
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: queue({InputEvent::Focus}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: queue({InputEvent::Blur}); break;
        case SDL_WINDOWEVENT_CLOSE: closeasked = true; break;
        // A game nobody can see plays on behind the player's back; paused, it is found as it
        // was left, "PAUSED" over it. A game catching up, which nobody watches, goes on. (A
        // page hidden behind another tab pauses itself: web/menu.js.)
        case SDL_WINDOWEVENT_MINIMIZED:
            if (gControls.pausehidden && CurrentFeed() != Feed::Unseen) gControls.paused = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: reshow = true; break;
        default: break;
        }
        break;
    case SDL_QUIT: closeasked = true; break;
    default: break;
    }
}

// Takes every pending window event: the window's own at once, the game's into `pending`.
void collect() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
    PadTick();
    if (TargetEndAsked()) closeasked = true;
}

// The window was closed, or the system asked the program to end: called only between frames
// and in the window's waits, never while the game is half-way through a frame. Watching stops
// as Escape stops it, and a game catching up or an unanswered offer leaves every file as it
// was. A game in play is handed an Escape and ends through its own way out, so its recording
// is the one Escape would have left; the screens that take no Escape (the title, the victory,
// the pause after a lost game) are ended by the window two frames after the game was handed it.
void answerclose() {
    if (TargetEndAsked()) closeasked = true;
    if (!closeasked) return;
    Feed f = CurrentFeed();
    if (f == Feed::Driver) WindowEnd(gDriver->end(gFlips, false));
    if (f == Feed::Unseen || OfferUp()) WindowEnd(0);
    if (closeescape == CloseEscape::None) {
        InputEvent k{InputEvent::Key};
        k.key = SDLK_ESCAPE;
        pending.push_back(k);
        closeescape = CloseEscape::Queued;
    } else if (closeescape == CloseEscape::Given && gFlips > closegivenat + 1) {
        WindowEnd(0);
    }
}

// Hands the pending input to the game, in order, as a frame starts or (`framestart` false) in
// the middle of one. A release that arrives together with its press (a quick tap) waits for
// the next frame: the game reads clicks from the held state, which would otherwise never be
// seen as 1. A press handed over in the middle of a frame after the game's last look at the
// mouse in it has not been seen at all: its release waits through the whole next frame too.
void handover(bool framestart) {
    if (framestart && downmidframe && !gInput.looked && downflip == gFlips) downflip++;
    if (framestart) downmidframe = false;
    while (!pending.empty()) {
        InputEvent e = pending.front();
        if (e.verb == InputEvent::Up && downflip > gFlips) break;
        if (e.verb == InputEvent::Down) {
            downflip = gFlips + 1, downmidframe = !framestart;
            gInput.looked = false;
        }
        pending.pop_front();
        if (closeescape == CloseEscape::Queued && e.verb == InputEvent::Key && e.key == SDLK_ESCAPE)
            closeescape = CloseEscape::Given, closegivenat = gFlips;
        if (CurrentFeed() == Feed::PlayerFramed) gDriver->took(e, gFlips);
        GiveInput(e);
    }
}

// Shows the last frame again when the window or an overlay changed while no flip comes.
void refresh() {
    if (!reshow && OverlayKey(SDL_GetTicks64()) == shownoverlay) return;
    reshow = false;
    ShowFrame();
}

// While paused nothing happens in the game: no flip, no input, no sound. The window still
// answers: resizes, full screen, its own keys.
void hold() {
    if (!holding()) return;
    SoundHold(true);
    while (holding()) {
        refresh();
        SDL_WaitEventTimeout(nullptr, 50);
        collect();
        SettingsCheck();
    }
    SoundHold(false);
    refresh();
}

// An event while the window's offer waits: the window's own keys work as ever; Enter or a click
// on the offer's button takes it, and the game never sees them; a click anywhere else in the
// canvas declines it and reaches the game as its own, and Escape declines it alone. The
// game's input of the wait (moves, focus) is dropped: the game goes on as if handed none.
void offerevent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        if (e.key.repeat || WindowKey(e.key)) break;
        SDL_Keycode sym = e.key.keysym.sym;
        bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if ((enter && OfferTakeable()) || sym == SDLK_ESCAPE) {
            pending.clear();
            AnswerOffer(enter);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        if (e.button.button != SDL_BUTTON_LEFT || !incanvas(e.button.x, e.button.y)) break;
        bool take = OfferTakes(e.button.x, e.button.y);
        pending.clear();
        AnswerOffer(take);
        if (take)
            swallowed = true; // its release is the offer's too
        else
            handle(e);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
        bool take = false;
        if (!PadOfferPress(e, &take)) {
            handle(e);
            pending.clear();
            break;
        }
        // A on the button takes the offer, A elsewhere declines it and clicks there for the
        // game, as the mouse would; B declines it alone, as Escape does.
        pending.clear();
        bool ona = e.cbutton.button == SDL_CONTROLLER_BUTTON_A;
        AnswerOffer(take);
        if (ona && !take) handle(e);
        break;
    }
    case SDL_MOUSEMOTION: PadMouseSeen(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONUP: break;
    default: handle(e); pending.clear();
    }
}

} // namespace

void QueueInput(const InputEvent& e) { queue(e); }

void WindowTimeline(TimelineMove move) {
    const Timeline* t = watchedline();
    if (!t) return;
    TimelineUsed(SDL_GetTicks64());
    int64_t to = timelinetarget(*t, int64_t(gFlips), move, gControls.paused);
    if (to >= 0) WindowSeek(to);
    reshow = true; // the bar stands full now, even while nothing flips
}

void WindowSeek(int64_t flip) {
    if (!watchedline()) return;
    gDriver->seek(flip);
}

void EndByEscape() {
    if (driven()) WindowEnd(gDriver->end(gFlips, false)); // stops watching
    InputEvent k{InputEvent::Key};
    k.key = SDLK_ESCAPE;
    queue(k);
}

void WindowAwaitOffer() {
    refresh();
    bool pointed = false; // the controller's pointer was put on the offer's button
    while (OfferUp()) {
        SDL_WaitEventTimeout(nullptr, PadMoving() ? 5 : 50);
        SDL_PumpEvents();
        SDL_Event e;
        while (OfferUp() &&
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (!pointed && PadPresent() && OfferTakeable()) {
                int x, y;
                OfferButtonMiddle(&x, &y);
                PadPlace(x, y);
                pointed = true;
            }
            offerevent(e);
        }
        answerclose();
        SettingsCheck();
        if (OfferUp()) {
            PadTick();
            pending.clear(); // the stick's moves are the offer's, not the game's
        }
        refresh();
    }
}

void WindowCatchingUp() {
    answerclose();
    // A seek in a watched recording plays unseen too, for a moment, with nothing to say.
    uint64_t end = gDriver ? gDriver->catchupend() : 0;
    if (!gWindow || !end) return;
    // Short catch-ups pass unnoticed; a long one says how far it has come a few times a second,
    // with the window still answering (moved, uncovered) but the player's input dropped.
    Uint64 now = SDL_GetTicks64();
    if (!catchbegan) catchbegan = now;
    if (now - catchbegan < 500 || now - catchtold < 100) return;
    catchtold = now;
    int percent = int(std::min<uint64_t>(gFlips * 100 / end, 99));
    ShowProgress("Catching up with the last game: " + std::to_string(percent) + "%");
    SDL_PumpEvents();
    SDL_Event e;
    // Controllers plugged in are still taken: those already in when the game started are
    // announced now, and would be lost for good.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT ||
            e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED)
            handle(e);
    ShowFrame();
    WindowNoteShown();
}

void WindowReset() {
    canvasw = kCanvasW, canvash = kCanvasH;
    pending.clear();
    downflip = 0, downmidframe = false, swallowed = false, reshow = false,
    shownoverlay = showncontrols = ~0ull;
    closeasked = false, closeescape = CloseEscape::None, closegivenat = 0;
    // SDL's clock starts again with each window: a time kept from the last one could skip the
    // first handling of this one's events.
    lastpump = ~0ull;
    catchbegan = catchtold = 0;
}

void WindowOpen(int w, int h) {
    if (gWindow) return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fatal((std::string("cannot start the video: ") + SDL_GetError()).c_str());
    PadOpen();
    WindowReset();
    canvasw = w, canvash = h;
    gWindow = SDL_CreateWindow(gCaption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, TargetWindowFlags());
    if (!gWindow) Fatal((std::string("cannot open the window: ") + SDL_GetError()).c_str());
    // Below half scale the text of the side panel can no longer be read.
    SDL_SetWindowMinimumSize(gWindow, w / 2, h / 2);
    // No vsync: Flip paces the frames itself.
    gScreen =
        SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!gScreen)
        gScreen =
            SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!gScreen) Fatal((std::string("cannot draw in the window: ") + SDL_GetError()).c_str());
    SDL_RenderSetLogicalSize(gScreen, w, h);
    setwindowicon();
    RenderOpen(w, h);
    SettingsWindowOpened();
    RenderPresent();
    gPumpEvents = WindowPumpEvents;
}

void RequireDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fatal((std::string("cannot start the video: ") + SDL_GetError()).c_str());
    // Asked for by name (SDL_VIDEODRIVER), any driver is taken as it is: tests and packagers
    // run the game on the dummy one. Chosen by SDL itself, a driver that shows nothing means
    // there was no screen to show the window on.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool unseen = driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev";
    if ((!asked || !*asked) && unseen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fatal("no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY leads to "
              "one); SDL_VIDEODRIVER=dummy runs the game unseen");
    }
}

void WindowPumpEvents() {
    // Every input query lands here, a thousand times a frame with many towers: handle the
    // window's events at most once a millisecond.
    Uint64 now = SDL_GetTicks64();
    if (now == lastpump) return;
    lastpump = now;
    collect();
    if (CurrentFeed() == Feed::Player) handover(false);
}

void WindowFlipped() {
    collect();
    hold();
    SettingsCheck();
    answerclose();
    // While recording, input reaches the game only here, as a frame begins. A recording counts
    // time in flips, and the runner delivers the events of tick T after flip T, before the
    // next frame reads anything; handed over in the middle of a frame, an event would be seen
    // by the later queries of that frame and not by the earlier ones, and the replay would
    // play another game.
    if (!driven()) handover(true);
    if (gDriver) gDriver->framestart(gFlips);
}

void WindowPause(int ms) {
    // The game's own pauses pass faster when fast-forwarding and stand still while paused.
    // Input that arrives meanwhile waits for the next query (or frame start, when recording).
    double left = std::max(ms, 0);
    Uint64 last = SDL_GetTicks64();
    while (left > 0) {
        collect();
        // A window to close cuts the game's pause short, and so does a seek, which takes the
        // game elsewhere at the next flip; the game's frame then goes on to its end as ever.
        if (closeasked) return answerclose();
        if (seekasked()) return;
        if (holding()) {
            hold();
            last = SDL_GetTicks64();
            continue;
        }
        refresh();
        Uint64 now = SDL_GetTicks64();
        left -= double(now - last) * gControls.speed;
        last = now;
        if (left > 0) SDL_Delay(Uint32(std::clamp(std::ceil(left / gControls.speed), 1.0, 10.0)));
    }
}

void WindowNoteShown() {
    // A page is told of the controls, not of every step of the controller's pointer.
    uint64_t now = SDL_GetTicks64();
    uint64_t controls = ControlsKey(now);
    if (controls != showncontrols) TargetControlsShown();
    showncontrols = controls;
    shownoverlay = OverlayKey(now);
}

void WindowEnd(int status) {
    TargetEnd(status);
    WindowClose();
    std::exit(status);
}

void WindowClose() {
    if (gDriver) gDriver->close(gFlips);
    // A setting changed in the last frame is kept too, before the window that shows it goes.
    SettingsCheck();
    SettingsClose();
    PadClose();
    SoundClose();
    RenderReset();
    if (gScreen) SDL_DestroyRenderer(gScreen);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gScreen = gRenderer = nullptr, gWindow = nullptr, gPumpEvents = nullptr;
    SDL_Quit();
}
