// The note at the picture's foot and the progress line in its middle, kept apart from the
// window that shows them so that both are laid out in one place.
#include "frontend/notes.h"

#include "frontend/label.h"

namespace {

constexpr uint64_t kNoteMs = 10000;

std::string note;
uint64_t noteuntil = 0; // when the note goes, on the window's clock; 0: from its first showing
std::string progress;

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

void ForgetNotes() {
    note.clear(), progress.clear();
    noteuntil = 0;
}
