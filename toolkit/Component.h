// The root of the window layer's objects: a named component that owns the
// components created with it as owner, and the event type of its handlers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// A handler that takes the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner = nullptr) : owner_(owner) {}
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return owner_; }

    // Creates a component owned (and later destroyed) by this one.
    template <typename T, typename... Args>
    T* Create(Args&&... args) {
        auto made = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = made.get();
        components_.push_back(std::move(made));
        return raw;
    }
    TComponent* FindComponent(const std::string& name) const {
        for (const auto& c : components_)
            if (c->Name == name) return c.get();
        return nullptr;
    }
    ~TComponent() override { DestroyComponents(); }

protected:
    // Destroys the owned components, in reverse order of creation.
    void DestroyComponents() {
        while (!components_.empty()) components_.pop_back();
    }

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
