// The note at the picture's foot, the progress line in its middle and the first start's hint,
// kept apart from the window that shows them so that each is laid out in one place.
#include "frontend/notes.h"

#include "frontend/label.h"

namespace {

constexpr uint64_t kNoteMs = 10000;
constexpr uint64_t kHintMs = 8000;
constexpr const char* kHint = "P: pause and settings";

std::string note;
uint64_t noteuntil = 0; // when the note goes, on the window's clock; 0: from its first showing
std::string progress;
bool hint = false;      // the first start's hint is to show
uint64_t hintuntil = 0; // when it goes, on the window's clock; 0: from its first showing

} // namespace

void ShowNote(const std::string& text) {
    note = text;
    noteuntil = 0;
}

bool NoteShown(uint64_t now) { return !note.empty() && (noteuntil == 0 || now < noteuntil); }

void DrawNote(Painter& p, float y, uint64_t now) {
    if (noteuntil == 0) noteuntil = now + kNoteMs;
    label(p, note, 8, y, 1);
}

void ShowProgress(const std::string& text) { progress = text; }
bool ProgressShown() { return !progress.empty(); }

void DrawProgress(Painter& p) {
    float w = textwidth(progress, 2) + 24;
    p.fill({(kCanvasW - w) / 2, float(kPanelTop), w, 44}, {0, 0, 0, 190}, true);
    centred(p, progress, float(kPanelTop + 6), 2, 255);
}

void ShowHint() { hint = true, hintuntil = 0; }
bool HintShown(uint64_t now) { return hint && (hintuntil == 0 || now < hintuntil); }

void DrawHint(Painter& p, uint64_t now) {
    if (hintuntil == 0) hintuntil = now + kHintMs;
    label(p, kHint, 8, 8, 1);
}

void ForgetNotes() {
    note.clear(), progress.clear();
    noteuntil = 0;
    hint = false, hintuntil = 0;
}
