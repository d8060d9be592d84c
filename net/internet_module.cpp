#include "net/internet_module.h"

#include <QLibrary>
#include <QString>
#include <utility>

namespace zoruka {

InternetModule::InternetModule(std::string modulePath) : modulePath_(std::move(modulePath)) {}

// The module stays loaded: the services and whatever they made are its code.
InternetModule::~InternetModule() = default;

InternetServices* InternetModule::Services() {
    if (services_) {
        return services_.get();
    }
    QLibrary module(QString::fromStdString(modulePath_));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): resolve gives an address
    const auto create =
        reinterpret_cast<CreateInternetServices>(module.resolve(CreateInternetServicesSymbol));
    if (create == nullptr) {
        problem_ = module.errorString().toStdString();
        return nullptr;
    }
    services_.reset(create());
    problem_.clear();
    return services_.get();
}

}  // namespace zoruka
