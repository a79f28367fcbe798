// Resource paths and sprite names built from formats such as "Themes/{0}/02Cakes/item_{1:D2}":
// {n} is the n-th argument in decimal, {n:D2} the same padded with zeros to two digits (any
// width after D). A placeholder without its argument is kept as written.
#pragma once
#include <initializer_list>
#include <string>

std::string GameFormat(const std::string& format, std::initializer_list<int> args);
