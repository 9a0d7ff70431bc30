#include "ui/app_context.h"

#include <QTabWidget>

namespace vantorel {

void AppContext::select_tab(int index) const {
    window.notebook->setCurrentIndex(index);
}

}  // namespace vantorel
