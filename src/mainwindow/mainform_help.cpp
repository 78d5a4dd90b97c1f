// Help, About and the home page.
#include "mainwindow/mainform.h"

namespace zrk {

void TChess::showHelp(int topic) { (void)topic; }
void TChess::helpForWidget(const QObject* object) { (void)object; }
void TChess::About1Click() {}
void TChess::Homepage1Click() {}
void TChess::LoadbitmapsClick() {}

} // namespace zrk
