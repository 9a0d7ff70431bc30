#include "app/vantorel_v2.h"

#include <QApplication>
#include <QPushButton>

#include "catalogue/view/scan_controller.h"
#include "duplicates/view/duplicates_controller.h"

namespace vantorel {

VantorelV2::VantorelV2(Dialogs& dialogs)
    : root_(std::make_unique<MainWindow>(colors)), ui_(std::make_unique<UiQueue>(this)) {
    context_.reset(new AppContext{state_, colors, *root_, dialogs, *ui_, stop_.get_token()});
    create_widgets();
}

VantorelV2::~VantorelV2() {
    // Workers still running see the stop request and their later posts are
    // dropped by the queue, so none of them reaches the objects freed below.
    stop_.request_stop();
    ui_.reset();
}

int VantorelV2::run() {
    root_->show();
    return QApplication::exec();
}

void VantorelV2::create_widgets() {
    scan_ = std::make_unique<ScanController>(*context_, [this] { refresh_catalogue_views(); });
    connect(root_->browse_button, &QPushButton::clicked, this, [this] { scan_->browse_folder(); });
    connect(root_->scan_button, &QPushButton::clicked, this, [this] { scan_->scan_files(); });
    duplicates_ = std::make_unique<DuplicatesController>(*context_);
    connect(root_->duplicates_button, &QPushButton::clicked, this,
            [this] { duplicates_->find_duplicates(); });
}

void VantorelV2::refresh_catalogue_views() {}

}  // namespace vantorel
