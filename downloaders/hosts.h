// The web services the downloaders reach, one row each, so a maintainer can
// move a service to another host. All answer over https: plain http would
// let anyone on the way swap the image. (The addresses shown as text in the
// satellite viewer's help dialog live in its template, Orbiview2.rc.)
#pragma once

namespace downloaders {

enum class Service { satellite_tracking, solar_archive, auroral_maps };

struct ServiceHost {
    Service service;
    const char* base_url;  // scheme and host; the row's path follows
};

constexpr ServiceHost service_hosts[] = {
    {Service::satellite_tracking, "https://www.heavens-above.com"},
    {Service::solar_archive, "https://soho.nascom.nasa.gov"},
    {Service::auroral_maps, "https://www.swpc.noaa.gov"},
};

constexpr const char* base_url_of(Service service) {
    for (const ServiceHost& h : service_hosts)
        if (h.service == service) return h.base_url;
    return "";
}

}  // namespace downloaders
