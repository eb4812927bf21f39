#pragma once
// A value that an object carries for every object below it (its children,
// their children, ...): a lookup from any object answers the value of the
// nearest of the object and its ancestors that carries one. The value lives
// in a child of the carrier, so it goes when the carrier goes. GUI thread
// only, like the objects it hangs on.
#include <QObject>
#include <optional>
#include <utility>

namespace tovra::app::ui {

template <class T>
class ScopeValue {
 public:
  // `name` tells carriers of different values of one type apart.
  explicit constexpr ScopeValue(const char* name) : name_(name) {}

  // Carries the value on `scope`, replacing what it carried before.
  void install(QObject* scope, T value) const {
    if (scope == nullptr) return;
    if (Holder* holder = holderOf(scope)) {
      holder->value = std::move(value);
    } else {
      new Holder(scope, name_, std::move(value));
    }
  }

  void remove(QObject* scope) const {
    if (scope != nullptr) delete holderOf(scope);
  }

  // The value of the nearest carrier, or null when none carries one.
  const T* nearest(const QObject* context) const {
    for (const QObject* o = context; o != nullptr; o = o->parent()) {
      if (const Holder* holder = holderOf(o)) return &holder->value;
    }
    return nullptr;
  }

  // What `scope` itself carries, not its ancestors.
  const T* own(const QObject* scope) const {
    const Holder* holder = scope ? holderOf(scope) : nullptr;
    return holder ? &holder->value : nullptr;
  }

 private:
  struct Holder final : QObject {
    Holder(QObject* scope, const char* name, T v) : QObject(scope), value(std::move(v)) {
      setObjectName(QString::fromLatin1(name));
    }
    T value;
  };

  Holder* holderOf(const QObject* object) const {
    for (QObject* child : object->children()) {
      if (child->objectName() == QLatin1String(name_)) {
        if (auto* holder = dynamic_cast<Holder*>(child)) return holder;
      }
    }
    return nullptr;
  }

  const char* name_;
};

}  // namespace tovra::app::ui
