/*
 * Builds the tour's two loopback fixture sites in the constructor. The partner comes first because
 * the shop's home page links to its address. The shop gets a home page, about and contact pages, a
 * style sheet, two images, a PDF, a redirect, a server error, twelve product pages and six blog
 * posts. Pages made through Page get kPageDelay; the home page and the partner's pages are given
 * without a delay field.
 */
#include "tour/TourSite.h"

#include <array>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Long enough that every worker is seen busy, short enough that nobody waits for it.
constexpr auto kPageDelay = 400ms;

// An empty title or description leaves its element out altogether, which is how a page ends up
// without a title or description. The texts go in as they are.
std::string Html(const std::string& title, const std::string& description, const std::string& body)
{
    std::string head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">";
    if (!title.empty())
        head += "<title>" + title + "</title>";
    if (!description.empty())
        head += "<meta name=\"description\" content=\"" + description + "\">";
    return head + "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>" + body + "</body></html>";
}

// The trailing space keeps neighbouring links apart in the page text.
std::string Link(const std::string& href, const std::string& text)
{
    return "<a href=\"" + href + "\">" + text + "</a> ";
}

// Status 200, no redirect target and the shared delay, with only body and content type varying.
FixturePage Page(std::string body, std::string contentType = "text/html")
{
    return {200, std::move(contentType), std::move(body), "", kPageDelay};
}

constexpr std::array<const char*, 12> kProducts = {"Rose Secateurs",    "Oak Raised Bed",   "Copper Watering Can",
                                                   "Compost Bin 300 l", "Seed Starter Kit", "Kneeling Pad",
                                                   "Rain Barrel",       "Hedge Shears",     "Garden Twine",
                                                   "Bird Feeder",       "Herb Planter",     "Potting Soil 40 l"};

constexpr std::array<const char*, 6> kPosts = {"Pruning roses in early spring", "Five herbs for a shady balcony",
                                               "How to start a compost heap",   "Watering in a dry summer",
                                               "Raised beds for beginners",     "Winter care for potted plants"};

}  // namespace

TourSite::TourSite()
{
    const std::string partner = "http://localhost" + partner_.Url("/").substr(std::string("http://127.0.0.1").size());
    partner_.Add("/", {200, "text/html", Html("Partner nursery", "", "<p>Plants by mail.</p>"), ""});
    // Gives the shop's "Spring offer" link a broken external target.
    partner_.Add("/spring-offer.html", {404, "text/html", "<html>gone</html>", ""});

    const std::string menu = Link("/", "Home") + Link("/products/", "Products") + Link("/blog/", "Blog") +
        Link("/about.html", "About us") + Link("/contact.html", "Contact");
    // The home page also links to /about.html#team, which the about page does not define, and to
    // /discontinued.html, which no entry serves.
    shop_.Add(
        "/",
        {200, "text/html",
         Html("Green Thumb Garden Supplies", "Tools, seeds and good advice for every garden.",
              menu + "<h1>Welcome</h1>" + Link("/about.html#history", "Our history") +
                  Link("/about.html#team", "Meet the team") + Link("/old-catalogue.html", "Catalogue") +
                  Link("/discontinued.html", "Last year's offers") + Link("/downloads/price-list.pdf", "Price list") +
                  Link(partner, "Partner nursery") + Link(partner + "spring-offer.html", "Spring offer") +
                  Link("mailto:info@green-thumb.test", "Mail us") + "<img src=\"/images/logo.png\">"),
         ""});
    shop_.Add("/about.html",
              Page(Html("About Green Thumb Garden Supplies", "A family business since 1987.",
                        menu + "<h2 id=\"history\">History</h2><p>Founded in 1987.</p>")));
    shop_.Add("/contact.html", Page(Html("Contact", "", menu + "<p>Phone and opening hours.</p>")));
    shop_.Add("/style.css", Page("body{background:url(/images/leaf.png)}", "text/css"));
    // The image and PDF bodies are runs of one character, there only for their sizes of 2400, 800
    // and 15000 bytes.
    shop_.Add("/images/logo.png", Page(std::string(2400, 'p'), "image/png"));
    shop_.Add("/images/leaf.png", Page(std::string(800, 'p'), "image/png"));
    shop_.Add("/downloads/price-list.pdf", Page(std::string(15000, 'd'), "application/pdf"));
    // A 301 with an empty body whose target is /products/.
    shop_.Add("/old-catalogue.html", {301, "text/html", "", "/products/", kPageDelay});
    shop_.Add("/server-status.html", {500, "text/html", "<html>error</html>", "", kPageDelay});

    std::string products = menu + "<h1>Products</h1>";
    for (std::size_t i = 0; i < kProducts.size(); ++i) {
        const std::string path = "/products/item-" + std::to_string(i + 1) + ".html";
        products += Link(path, kProducts[i]);
        // Two products share a title, one has a title far over the limit and one has none.
        std::string title = std::string(kProducts[i]) + " | Green Thumb";
        // Item 9 takes item 8's title, item 5 gets the overlong one and item 11 none.
        if (i == 8)
            title = std::string(kProducts[7]) + " | Green Thumb";
        if (i == 4)
            title += " - everything you need to grow vegetables, herbs and flowers from seed on a window sill";
        if (i == 10)
            title.clear();
        // Items 3, 6, 9 and 12 (i of 2, 5, 8 and 11) have no description.
        const std::string description = i % 3 == 2 ? "" : std::string("Buy ") + kProducts[i] + " online.";
        shop_.Add(path,
                  Page(Html(title, description,
                            menu + "<h1>" + kProducts[i] + "</h1>" + Link("/products/", "All products"))));
    }
    // Added after the loop, because the product list is built inside it.
    shop_.Add("/products/", Page(Html("Products | Green Thumb", "Everything we sell.", products)));

    std::string blog = menu + "<h1>Blog</h1>";
    for (std::size_t i = 0; i < kPosts.size(); ++i) {
        const std::string path = "/blog/post-" + std::to_string(i + 1) + ".html";
        blog += Link(path, kPosts[i]);
        std::string body = menu + "<h1>" + kPosts[i] + "</h1>" + Link("/blog/", "All posts");
        // Post 2 links to post 99, which is never served, and post 4 links to the page that
        // answers 500.
        if (i == 1)
            body += Link("/blog/post-99.html", "an older post");
        if (i == 3)
            body += Link("/server-status.html", "delivery status");
        shop_.Add(path, Page(Html(kPosts[i], "Garden advice: " + std::string(kPosts[i]) + ".", body)));
    }
    shop_.Add("/blog/", Page(Html("Blog | Green Thumb", "Advice from our gardeners.", blog)));
}

}  // namespace corvane::test
