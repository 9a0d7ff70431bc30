/*
 * Forwards tab selection from the shared context to the main window.
 */
#include "ui/app_context.h"

namespace vantorel {

void AppContext::select_tab(int index) const {
    window.select_tab(index);
}

}  // namespace vantorel
