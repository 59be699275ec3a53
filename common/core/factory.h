// Components created by class identifier ("qm_dcu.clsADOAccess", "VellQMServices.clsExchangeRates", ...).
// Each library registers its classes when it is loaded; a missing identifier fails as the caller says.
#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace qm {

class ComponentFactory {
public:
    using Creator = std::function<QObject*()>;
    static void registerClass(const QString& classId, Creator creator);
    static bool isRegistered(const QString& classId);
    // A new object of the class, or nullptr when the class identifier is unknown (the caller owns it).
    static QObject* create(const QString& classId);
    template <typename T> static T* createAs(const QString& classId)
    {
        QObject* o = create(classId);
        T* t = qobject_cast<T*>(o);
        if (!t)
            delete o;
        return t;
    }
};

// Registers a class at library load: QM_REGISTER_COMPONENT("qm_dcu.clsADOAccess", clsADOAccess)
#define QM_REGISTER_COMPONENT(classId, Type)                                                                     \
    namespace {                                                                                                  \
    const bool qmRegistered_##Type = (qm::ComponentFactory::registerClass(QStringLiteral(classId),             \
                                                                          []() -> QObject* { return new Type; }), \
                                      true);                                                                     \
    }

} // namespace qm
