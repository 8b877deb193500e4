// The page's JavaScript that the web build's platform files (web.cpp, webpage.cpp) call: each
// function is written in one of the Emscripten libraries web/library_*.js, which the web build
// links with --js-library (web/web.cmake). Times are performance.now()'s, in milliseconds; a
// function that "suspends" lets the browser run while the program waits in it (Asyncify).
#pragma once

extern "C" {

// ---- Where the program is (web/library_page.js) ----

// Writes the data's folder, with a trailing '/': the root on a page, the script's under Node.
void webbasepath(char* out, int size);
// 1 when the page's pointer is a finger (CSS's "pointer: coarse"), as on a phone.
int webtouchonly();
// Writes the renderer the page's address names (?renderer=opengles2), "" when there is none.
void webrenderer(char* out, int size);
// Makes the canvas opaque, and desynchronized where no GPU draws WebGL (Module.desynchronized).
void webopaquecanvas();
// Leaves the renderer SDL settled on where the tests read it (Module.renderer).
void webrendererused(const char* name);
// Writes the settings' text the browser keeps for the page (localStorage's
// "korbeth-td.settings"); 0 when it keeps none or cannot be read.
int webloadsettings(char* out, int size);
// Keeps the settings' text in the browser for the next visit; 0 when the browser refuses.
int websavesettings(const char* text);
// Leaves the state after a flip for the tests: Module.state, and the first as Module.firstState.
void webstate(double tick, int hi, int lo);
// On a page, 1: the page fetches `file` and writes it at `path`, a picture at once (as the
// page decodes or unpacks it, Module.laterpicture) and a sound of its site's sounds/ once the
// first frame is shown and the pictures are in; under Node, 0 (the runner's data are all there).
int weblater(const char* file, const char* path);
// 1 while the file weblater said would come to `path` is still on its way.
int webcoming(const char* path);

// ---- The page's events (web/library_events.js, which lists them all) ----

// Sends "gamestarted" and from then on hears "press", "tap", "seek" and "setcontrol", which go
// to webpress, webtap, webseek and the websetX of webpage.cpp.
void webstarted();
// Sends "controls": the window's controls as the game now shows them, and whether a controller
// is in use.
void webcontrols(int paused, int speed, int volume, int muted, int music, int musicon, int crisp,
                 int pausehidden, int pad);
// Sends "gameended": the exit status and, for a watched recording, what watching came to.
void webended(int status, const char* outcome);
// Sends "timeline": a watched recording stands at flip `at` of `last`, its levels starting at
// the `count` flips of `levels`. Hears "seek", which goes to webseek (webpage.cpp).
void webtimeline(double at, double last, const double* levels, int count);
// Sleeps for good: the ended game's stack is never resumed. From then on "newgame" runs the
// program again from its main, on a stack of its own.
void webrest();
// Sends "lifelost": an enemy took a life at (x, y) of the canvas, pixels.
void weblifelost(double x, double y);

// ---- Showing frames and counting them (web/library_frames.js) ----

// Starts the page's count of its frames, Module.flips, at none.
void webflipsinit();
// Counts a frame presented, whose own work took `work`.
void webpresented(double work);
// Counts a frame shown at `at`.
void webshown(double at);
// Starts the page's showing of the frames handed over, Module.webshow, with none handed over.
void webshowinit();
// Suspends until the browser's frame that shows a present at `due` or after; returns its time.
double webnextframe(double due);
// Hands over w by h RGBA at `pixels`, shown from `due` on; 0 where the canvas cannot take it.
int webstage(const void* pixels, int w, int h, double due);
// Suspends until the frame handed over is shown, or drops it at `deadline`; 1 when it waited.
int webwaitshown(double deadline);
// Forgets the frame handed over, unseen.
void webdrop();
// Returns how far the frames' moments have moved to follow the display since the last call.
double webtakeshift();
// Puts the frame handed over on the canvas at once.
void webflush();
// Suspends until the browser has had its turn (input, its frame), and no longer.
void webhop();
}
