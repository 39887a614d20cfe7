target_sources(mtcore PRIVATE
  RouteRules.h RouteRules.cpp
  RoutePorts.h
  RouteOperation.h RouteOperation.cpp
)
