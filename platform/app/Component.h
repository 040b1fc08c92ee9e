#pragma once
// The base of everything a form owns: created in the form's declaration order, given its
// properties, then an after-load call once every component of the form exists.
class TForm;

class TComponent {
 public:
  explicit TComponent(TForm& owner) : owner_(owner) {}
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  virtual ~TComponent() = default;

  TForm& Owner() const { return owner_; }
  // Runs after every component of the owner is created and set up, before the owner's FormCreate.
  virtual void Loaded() {}

 private:
  TForm& owner_;
};
