#pragma once
// ServiceInitializer: the application's own loading step, run by the boot between creating
// the services and entering the first scene. The settings name a template whose node
// carries one (`initialization.mainAppInitializer`).

#include "platform/core/component.h"

namespace basalt {

class ServiceInitializer : public ph::Component {
 public:
  // Begins the job. `caller` is the boot's initializer: the job may run its timed routines
  // on it.
  virtual void StartLoad(ph::Component& caller) = 0;
  // Polled once a frame until it holds.
  virtual bool IsLoaded() = 0;
};

// The same two operations as an interface of their own. ServiceInitializer does not
// implement it; it is kept for services that want to be loadable without being components.
class ILoadableService {
 public:
  virtual ~ILoadableService() = default;
  virtual void StartLoad(ph::Component& caller) = 0;
  virtual bool IsLoaded() = 0;
};

}  // namespace basalt
