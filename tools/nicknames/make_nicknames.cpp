// Writes the list of invented player nicknames that the leaderboard and the computer snakes use.
//
//   make_nicknames <output file>
//
// The file is one line of 3748 names separated by backticks, 28 of them empty (snakes without a name),
// with no separator or newline at the end. Names are printable ASCII without backticks. The mix of
// styles (gamer tags, first names with numbers, adjective + animal, clan tags, leetspeak, handles with
// underscores, short lowercase handles, all caps) is drawn from a fixed seed, so every run writes the
// same file.
//
// Index
//   [SECTION] Random numbers
//   [SECTION] Word lists
//   [SECTION] Checks
//   [SECTION] Name styles
//   [SECTION] Entry
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds names by rejection: main asks MakeName for a candidate, throws it away if length,
// characters, politeness or repetition speak against it, and tries again until the list is full.
// One Rng is passed by reference through all the helpers, so adding, removing or reordering a
// draw, or changing the length of a word list, changes the names that follow. The word lists are
// checked before the first draw, and the positions of the empty names are fixed before the first
// name is made. The clan tags made so far are the other state that lasts from one name to the
// next.
constexpr int kNames = 3748;
// Counted within kNames, so 3720 entries hold a real name.
constexpr int kEmpty = 28;

// [SECTION] Random numbers -----------------------------------------------------------------------

// splitmix64: the same sequence on every platform and library, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    // The state moves on by a fixed odd step, wrapping at 64 bits, and the shifts and
    // multiplications scramble a copy of it. The scrambled value is not fed back into the state.
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result
    // lies in [0, 1) and never reaches 1, which Int relies on.
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Cuts the fraction off, giving 0 to n - 1: with n = 6, a draw of 0.99 gives 5.94 and so 5.
    // The result can be used directly as an index into n entries, but n must be at least 1.
    int Int(int n) { return int(Uniform() * n); }
    int Range(int lo, int hi) { return lo + Int(hi - lo + 1); }  // inclusive
    // Uses up one draw whatever p is. Callers that put it behind && or || draw only when the left
    // side leaves the question open.
    bool Chance(double p) { return Uniform() < p; }
    // The array is taken by reference so that its length N comes from its type and needs no
    // separate count. Entries are equally likely, so a word listed twice comes up twice as often.
    template <class T, size_t N>
    const T& Pick(const T (&list)[N]) {
        return list[Int(int(N))];
    }

  private:
    uint64_t s_;
};

// [SECTION] Word lists ---------------------------------------------------------------------------

const char* const kFirstNames[] = {
    "Adam",  "Aiden",  "Aisha", "Alex",   "Alice", "Amara", "Amir",  "Ana",     "Andre",  "Anya",   "Arjun",
    "Aria",  "Ava",    "Ben",   "Bianca", "Bruno", "Caleb", "Carla", "Carlos",  "Chen",   "Chloe",  "Chris",
    "Clara", "Dani",   "Dario", "David",  "Dev",   "Diego", "Dina",  "Dmitri",  "Ella",   "Eli",    "Emil",
    "Emma",  "Enzo",   "Erik",  "Eva",    "Ezra",  "Farah", "Felix", "Finn",    "Gabe",   "Gia",    "Greta",
    "Hana",  "Hugo",   "Ian",   "Ida",    "Igor",  "Ines",  "Isa",   "Ivan",    "Jack",   "Jade",   "Jake",
    "James", "Jana",   "Jay",   "Jin",    "Joao",  "Joel",  "Jonas", "Jorge",   "Josh",   "Julia",  "Kai",
    "Kaito", "Karim",  "Kate",  "Kenji",  "Kira",  "Kofi",  "Lara",  "Leo",     "Lena",   "Liam",   "Lila",
    "Lina",  "Luca",   "Lucy",  "Luis",   "Luna",  "Maja",  "Malik", "Marco",   "Maria",  "Mateo",  "Max",
    "Maya",  "Mei",    "Mia",   "Mika",   "Milan", "Milo",  "Mina",  "Nadia",   "Nate",   "Nia",    "Nico",
    "Nina",  "Noah",   "Nora",  "Olek",   "Oli",   "Omar",  "Oscar", "Owen",    "Paolo",  "Pavel",  "Pedro",
    "Priya", "Quinn",  "Rafa",  "Raj",    "Rami",  "Ravi",  "Rey",   "Rico",    "Rita",   "Rosa",   "Ruby",
    "Ryan",  "Sam",    "Sami",  "Sara",   "Sasha", "Sean",  "Selin", "Sofia",   "Sora",   "Stella", "Sven",
    "Tara",  "Theo",   "Timo",  "Toby",   "Tom",   "Tomas", "Uma",   "Vera",    "Victor", "Vik",    "Wei",
    "Will",  "Xavi",   "Yara",  "Yuki",   "Yusuf", "Zara",  "Zoe",   "Ahmed",   "Bea",    "Chiara", "Dominik",
    "Eleni", "Fatima", "Goran", "Hiro",   "Ilse",  "Jules", "Kaya",  "Lorenzo", "Magnus", "Nils",   "Orla",
    "Petra", "Rosie",  "Santi", "Tariq",  "Ulla",
};

// The words in this list and the next two start with a capital, so that they can be joined as in
// "SneakyOtter"; styles that want lower case pass them through Lower.
const char* const kAdjectives[] = {
    "Angry",    "Bold",    "Brave",  "Bright", "Bubbly", "Busy",   "Calm",   "Chill",  "Clever",    "Cosmic",
    "Crazy",    "Crispy",  "Cute",   "Dizzy",  "Epic",   "Fancy",  "Fast",   "Fierce", "Fluffy",    "Fuzzy",
    "Giant",    "Glitchy", "Golden", "Grumpy", "Happy",  "Hyper",  "Icy",    "Jolly",  "Lazy",      "Lucky",
    "Mad",      "Mega",    "Mighty", "Misty",  "Neon",   "Nimble", "Noisy",  "Odd",    "Party",     "Quick",
    "Quiet",    "Rapid",   "Royal",  "Rusty",  "Salty",  "Sassy",  "Shiny",  "Silent", "Silly",     "Sleepy",
    "Slick",    "Sly",     "Sneaky", "Snowy",  "Sour",   "Sparky", "Speedy", "Spicy",  "Stormy",    "Sunny",
    "Super",    "Sweet",   "Swift",  "Tiny",   "Turbo",  "Ultra",  "Wild",   "Witty",  "Wobbly",    "Zen",
    "Blue",     "Red",     "Green",  "Purple", "Pink",   "Black",  "White",  "Silver", "Crimson",   "Violet",
    "Electric", "Frozen",  "Lunar",  "Solar",  "Mystic", "Secret", "Rogue",  "Lost",   "Wandering", "Hungry",
};

const char* const kAnimals[] = {
    "Ant",     "Badger",  "Bat",     "Bear",  "Bee",    "Bison",  "Cat",     "Cobra",  "Crab",   "Crow",
    "Deer",    "Dingo",   "Dodo",    "Dog",   "Dragon", "Duck",   "Eagle",   "Eel",    "Falcon", "Ferret",
    "Fox",     "Frog",    "Gecko",   "Goat",  "Goose",  "Hawk",   "Hippo",   "Husky",  "Iguana", "Koala",
    "Lemur",   "Lion",    "Llama",   "Lynx",  "Mamba",  "Mole",   "Moose",   "Moth",   "Mouse",  "Newt",
    "Octopus", "Orca",    "Otter",   "Owl",   "Panda",  "Parrot", "Penguin", "Pigeon", "Puma",   "Python",
    "Quokka",  "Rabbit",  "Raccoon", "Raven", "Rhino",  "Salmon", "Seal",    "Shark",  "Sloth",  "Snail",
    "Snake",   "Sparrow", "Squid",   "Tiger", "Toad",   "Toucan", "Turtle",  "Viper",  "Walrus", "Wasp",
    "Whale",   "Wolf",    "Wombat",  "Yak",   "Zebra",  "Noodle", "Worm",    "Kitten", "Puppy",  "Bunny",
};

// "Rocket" stands here twice and so has double the chance of the other nouns.
const char* const kNouns[] = {
    "Ace",    "Arrow",     "Atom",   "Blade",   "Blaze",   "Bolt",     "Boss",   "Bubble",  "Byte",
    "Cactus", "Captain",   "Chaos",  "Cheese",  "Chip",    "Cloud",    "Comet",  "Cookie",  "Cosmo",
    "Crash",  "Cyborg",    "Dash",   "Dream",   "Drift",   "Echo",     "Ember",  "Flash",   "Frost",
    "Galaxy", "Ghost",     "Glitch", "Gravity", "Hero",    "Jelly",    "Jet",    "Joker",   "Karma",
    "Knight", "Legend",    "Lemon",  "Laser",   "Mango",   "Meteor",   "Mochi",  "Monkey",  "Nacho",
    "Ninja",  "Nova",      "Nugget", "Onyx",    "Orbit",   "Panic",    "Pepper", "Phantom", "Pickle",
    "Pilot",  "Pixel",     "Pizza",  "Potato",  "Pretzel", "Pulse",    "Quest",  "Radar",   "Rebel",
    "Rocket", "Saber",     "Shadow", "Sniper",  "Spark",   "Spirit",   "Sprout", "Storm",   "Sushi",
    "Taco",   "Thunder",   "Titan",  "Toast",   "Tornado", "Vortex",   "Waffle", "Wizard",  "Zigzag",
    "Zombie", "Donut",     "Muffin", "Banana",  "Kiwi",    "Pebble",   "Rocket", "Spinner", "Wiggle",
    "Slinky", "Spaghetti", "Ramen",  "Udon",    "Noodle",  "Squiggle", "Zoom",   "Turbo",   "Boop",
    "Yeti",
};

// Short pronounceable pieces for handles such as "zek", "mivo", "kalu".
const char* const kSyllables[] = {
    "ba", "be", "bo", "da", "de",  "di",  "do",  "fa",  "fi",  "ga",  "go",  "ha", "ja", "jo", "ka",
    "ke", "ki", "ko", "ku", "la",  "le",  "li",  "lo",  "lu",  "ma",  "me",  "mi", "mo", "na", "ne",
    "ni", "no", "nu", "pa", "pe",  "pi",  "po",  "ra",  "re",  "ri",  "ro",  "ru", "sa", "se", "si",
    "so", "ta", "te", "ti", "to",  "va",  "ve",  "vi",  "vo",  "wa",  "we",  "xi", "ya", "yo", "za",
    "ze", "zi", "zo", "zu", "kai", "ren", "tor", "mek", "zak", "lux", "vin",
};

const char* const kEndings[] = {"x", "z", "k", "n", "r", "s", "y", "o", ""};

// Spaces inside a phrase are allowed: Printable refuses them just at the ends of a name, and
// Polite skips them.
const char* const kPhrases[] = {
    "just vibing", "i love snakes", "dont eat me",
    "mom",         "dad",           "my phone",
    "lil snek",    "hi there",      "help",
    "no name",     "guest",         "im new",
    "big noodle",  "tiny noodle",   "snake on a plane",
    "hiss hiss",   "lol",           "gg",
    "ez",          "brb",           "afk",
    "rofl",        "nope",          "yolo",
    "oops",        "pls no",        "hello world",
    "pro gamer",   "not a bot",     "real human",
    "catch me",    "zoom zoom",     "wiggle wiggle",
    "uwu",         "owo",           "hmm",
    "potato pc",   "bored",         "sleepy head",
    "coffee",      "pizza time",    "game on",
    "no scope",    "first time",    "be nice",
    "friendly",    "peace",         "chill",
};

const char* const kCaps[] = {"BOSS",  "LEGEND", "NOOB",  "PRO",  "GG",    "EZ",    "KING",
                             "QUEEN", "MVP",    "OP",    "GOAT", "BEAST", "HYPER", "TURBO",
                             "NINJA", "CHAMP",  "SPEED", "FURY", "RAGE",  "MEGA"};

const char* const kPlaces[] = {"Berlin", "Paris", "Tokyo",  "Lima",   "Oslo",  "Cairo",  "Rio",
                               "Seoul",  "Delhi", "Lagos",  "Madrid", "Rome",  "Miami",  "Texas",
                               "Osaka",  "Quito", "Accra",  "Riga",   "Porto", "Dublin", "Sydney",
                               "Manila", "Kyiv",  "Boston", "Dallas", "Leeds", "Nairobi"};

// Some faces add letters to what Polite reads: "Sam <3" is checked as "same", because a 3 counts
// as an e.
const char* const kFaces[] = {":)", ":D", "^_^", "o_O", ":P", "xD", "<3", ";)", "-_-", ":3", "T_T", "^^"};

// [SECTION] Checks -------------------------------------------------------------------------------

// Names must never spell a rude word, not even in leetspeak. The word lists are clean; what could go
// wrong is random syllables, random tag letters or two words meeting.
bool Polite(const std::string& name) {
    // Entries must be lower-case letters without digits or spaces, because they are compared with
    // a text reduced to just that; anything else could not match.
    static const char* const kBlocked[] = {
        "fag",  "nigg", "sex",  "cum",  "fuk",  "fuck", "shit",  "dick",   "cock", "porn", "rape", "nazi",
        "kkk",  "slut", "whor", "piss", "wank", "cunt", "bitch", "retard", "kill", "homo", "isis", "tits",
        "boob", "butt", "anal", "anus", "jizz", "milf", "nude",  "naked",  "crap", "suck", "damn", "kys"};
    // The name as it would be read aloud: look-alike digits turned back into letters, capitals
    // lowered and all other characters dropped.
    std::string plain;
    for (char c : name) {
        // These six pairs are the reverse of those in Leet. A new substitution there needs its
        // counterpart here, or words written with it would pass unread.
        switch (c) {
            case '4':
                plain += 'a';
                break;
            case '3':
                plain += 'e';
                break;
            case '1':
                plain += 'i';
                break;
            case '0':
                plain += 'o';
                break;
            case '5':
                plain += 's';
                break;
            case '7':
                plain += 't';
                break;
            default:
                // Separators and the digits 2, 6, 8 and 9 vanish here, so a word split by an
                // underscore or a dot is still found. The casts matter because the cctype
                // functions are undefined for negative char values.
                if (std::isalpha((unsigned char)c)) plain += char(std::tolower((unsigned char)c));
        }
    }
    // Matches anywhere in the name, across the joints between its parts. "Chris15" is read as
    // "chrisis", which contains "isis", and is refused although both parts are harmless; main then
    // simply draws another name.
    for (const char* w : kBlocked)
        if (plain.find(w) != std::string::npos) return false;
    return true;
}

// Two or three random capitals in a clan tag can spell more than the word list would.
bool PoliteTag(const std::string& letters) {
    static const char* const kBlocked[] = {"ASS",  "FAG", "KKK", "SEX", "CUM", "TIT",  "GAY", "NIG",
                                           "FUK",  "FU",  "WTF", "STD", "POO", "PEE",  "SS",  "SA",
                                           "HO",   "NAZ", "ISI", "IS",  "FML", "STFU", "DIE", "KYS",
                                           "AIDS", "PMS", "BJ",  "XXX", "VD",  "WAR"};
    // Compares the whole tag, unlike Polite. The two-letter entries would otherwise rule out many
    // three-letter tags: "IS" is refused here, but "RIS" is not.
    for (const char* w : kBlocked)
        if (letters == w) return false;
    return true;
}

// The backtick is refused because it separates the names in the output. Bytes above 126 fail
// whether char is signed or not: they are either negative, and so below 32, or too large.
bool Printable(const std::string& name) {
    for (char c : name)
        if (c < 32 || c > 126 || c == '`') return false;
    // front() and back() need at least one character, so an empty name must not be passed in; main
    // adds its empty entries without calling this.
    return name.front() != ' ' && name.back() != ' ';
}

// [SECTION] Name styles --------------------------------------------------------------------------

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

// Chooses one of six equally likely shapes: one, two or three digits, a year from 1985 to 2015,
// two digits with a leading zero where needed, or one digit repeated.
std::string Number(Rng& r) {
    switch (r.Int(6)) {
        case 0:
            return std::to_string(r.Range(0, 9));
        case 1:
            return std::to_string(r.Range(10, 99));
        case 2:
            return std::to_string(r.Range(100, 999));
        case 3:
            return std::to_string(r.Range(1985, 2015));
        // Padded to two digits, so 7 becomes "07" and 42 stays "42".
        case 4: {
            int n = r.Range(0, 99);
            return (n < 10 ? "0" : "") + std::to_string(n);
        }
        default:
            // The repeated digit is 1 to 9, giving for example "77" or "777" but no run of zeros.
            return std::string(size_t(r.Range(2, 3)), char('0' + r.Range(1, 9)));
    }
}

// Decides letter by letter with chance p, so a word is usually changed in part: "Toast" can become
// "T0a57", and "70457" if every letter is hit. Letters that are not replaced keep their case.
std::string Leet(Rng& r, const std::string& word, double p) {
    std::string out;
    for (char c : word) {
        char lc = char(std::tolower((unsigned char)c));
        const char* sub = nullptr;
        switch (lc) {
            case 'a':
                sub = "4";
                break;
            case 'e':
                sub = "3";
                break;
            case 'i':
                sub = "1";
                break;
            case 'o':
                sub = "0";
                break;
            case 's':
                sub = "5";
                break;
            case 't':
                sub = "7";
                break;
            default:
                break;
        }
        // Letters without a substitute cost no draw, because the left side already settles the
        // condition.
        if (sub && r.Chance(p))
            out += sub;
        else
            out += c;
    }
    return out;
}

// Joins one to three syllables and, half the time, draws an ending: "mi", "vo" and "k" make
// "mivok". The syllables are drawn independently, so one may repeat, as in "zozo". Results run
// from 2 to 10 characters.
std::string Handle(Rng& r) {
    std::string s;
    int n = r.Range(1, 3);
    for (int i = 0; i < n; ++i) s += r.Pick(kSyllables);
    if (r.Chance(0.5)) s += r.Pick(kEndings);
    return s;
}

std::string Tag(Rng& r) {
    static const char* const kBrackets[][2] = {{"[", "]"}, {"{", "}"}, {"(", ")"},
                                               {"|", "|"}, {"<", ">"}, {"=", "="}};
    // The 6 must match the number of rows in kBrackets: a larger value would read past the end, a
    // smaller one would leave rows out.
    const auto& b = kBrackets[r.Int(6)];
    std::string letters;
    int n = r.Range(2, 3);
    // A refused tag is redrawn from scratch, but n stays as drawn, so refusals do not change a
    // tag's length once it is chosen.
    do {
        letters.clear();
        for (int i = 0; i < n; ++i) letters += char('A' + r.Int(26));
        // About one try in seven swaps one character for a digit, for example "XO" for "X7". This
        // happens before the check, so PoliteTag sees the tag as it will appear.
        if (r.Chance(0.15)) letters[size_t(r.Int(n))] = char('0' + r.Int(10));
    } while (!PoliteTag(letters));
    return std::string(b[0]) + letters + b[1];
}

// Clan tags are shared by a few players, as real clans are.
std::string ClanTag(Rng& r, std::vector<std::string>& clans) {
    // The first call must make a new tag, since there is none to share. Later calls reuse an
    // earlier one 35% of the time, so tags are shared more widely as the list grows.
    if (!clans.empty() && r.Chance(0.35)) return clans[size_t(r.Int(int(clans.size())))];
    std::string t = Tag(r);
    // Stored as soon as it is made. If main then refuses the name, the tag stays available to
    // later names.
    clans.push_back(t);
    return t;
}

// The list is chosen first, so each of the three gets a third of the draws however long it is. A
// given animal therefore comes up more often than a given first name, whose list is longer.
std::string Word(Rng& r) {
    switch (r.Int(3)) {
        case 0:
            return r.Pick(kNouns);
        case 1:
            return r.Pick(kAnimals);
        default:
            return r.Pick(kFirstNames);
    }
}

// Makes one candidate, which main may still refuse. The limits below are cumulative and must stay
// in rising order, because each branch returns and leaves the rest to the next: the second style
// covers 14 to 25, which is 12 in 100. These are shares of the candidates; main's filters thin
// some styles more than others, so the finished list has a somewhat different mix.
std::string MakeName(Rng& r, std::vector<std::string>& clans) {
    int style = r.Int(100);
    if (style < 14) {  // first name with a number: Mike92, lena_07
        std::string n = r.Pick(kFirstNames);
        if (r.Chance(0.35)) n = Lower(n);
        return n + (r.Chance(0.25) ? "_" : "") + Number(r);
    }
    if (style < 26) {  // adjective and animal: SneakyOtter, lazy_panda
        std::string a = r.Pick(kAdjectives), b = r.Pick(kAnimals);
        // Plain "SneakyOtter" comes from the last case and from six in ten of case 1, which makes
        // 40% of this style; the form with digits makes 10%.
        switch (r.Int(4)) {
            case 0:
                return Lower(a) + "_" + Lower(b);
            case 1:
                return a + b + (r.Chance(0.4) ? Number(r) : "");
            case 2:
                return Lower(a) + b;
            default:
                return a + b;
        }
    }
    if (style < 36) {  // gamer tags
        std::string w = r.Pick(kNouns);
        switch (r.Int(9)) {
            case 0:
                return "xX" + w + "Xx";
            case 1:
                return "Mr" + w;
            case 2:
                return "Its" + w;
            case 3:
                return "The" + w;
            case 4:
                return w + "Pro";
            case 5:
                return w + "King";
            case 6:
                return "Lord" + w;
            case 7:
                return "Dark" + w;
            default:
                return w + "Master";
        }
    }
    if (style < 43) {  // clan tag with a name: [XO] Blaze
        std::string name = Word(r);
        if (r.Chance(0.3)) name = Lower(name);
        // At most 5 characters of tag, a space and a 9-letter word, 15 in all, so main's limit of
        // 16 does not touch this style.
        return ClanTag(r, clans) + (r.Chance(0.6) ? " " : "") + name;
    }
    if (style < 49) {  // leetspeak
        // The adjective is turned into a std::string first because two plain character pointers
        // cannot be added.
        std::string w =
            r.Chance(0.5) ? std::string(r.Pick(kNouns)) : std::string(r.Pick(kAdjectives)) + r.Pick(kAnimals);
        return Leet(r, w, 0.6) + (r.Chance(0.3) ? Number(r) : "");
    }
    if (style < 57) {  // words with underscores
        // The second word is drawn before the form is chosen, even though cases 1 and 2 do not use
        // it. Moving the draw into the cases would shift the random sequence and change the names
        // after it.
        std::string a = Lower(r.Pick(kNouns)), b = Lower(Word(r));
        switch (r.Int(4)) {
            case 0:
                return a + "_" + b;
            case 1:
                return "_" + a + "_";
            case 2:
                return a + "_" + Number(r);
            default:
                return "the_" + b;
        }
    }
    if (style < 68) {  // short lowercase handles
        // A single syllable without an ending, such as "mi", has two characters, and main keeps
        // such names just 30% of the time.
        std::string h = Handle(r);
        if (r.Chance(0.2)) h += Number(r);
        return h;
    }
    if (style < 73) {  // all caps
        if (r.Chance(0.5)) return r.Pick(kCaps) + (r.Chance(0.4) ? Number(r) : "");
        return Upper(r.Pick(kNouns));
    }
    if (style < 83) {  // plain first names, some in lower case
        std::string n = r.Pick(kFirstNames);
        // Gives at most two spellings for each listed name, so candidates soon repeat. Main
        // refuses most repeats, which leaves this style with less than its 10% share.
        return r.Chance(0.3) ? Lower(n) : n;
    }
    if (style < 88) {  // little phrases and moods
        std::string p = r.Pick(kPhrases);
        if (r.Chance(0.2)) p += " " + std::string(r.Pick(kFaces));
        // The face is already attached, so it is raised along with the words: "gg xD" becomes "GG
        // XD".
        return r.Chance(0.2) ? Upper(p) : p;
    }
    if (style < 91) {  // places
        std::string p = r.Pick(kPlaces);
        return r.Chance(0.5) ? p + Number(r) : p + "_" + Lower(Word(r));
    }
    if (style < 94) {  // name with a face
        return std::string(r.Pick(kFirstNames)) + " " + r.Pick(kFaces);
    }
    if (style < 96) {  // stretched words: Heyyy, zzzz
        std::string w = r.Chance(0.5) ? "hey" : Lower(r.Pick(kNouns));
        char last = w.back();
        // Adds two to four copies to the letter already there: "hey" with 2 becomes "heyyy", and
        // "pizza" with 3 becomes "pizzaaaa".
        w += std::string(size_t(r.Range(2, 4)), last);
        return w;
    }
    if (style < 97) {  // dotted or dashed initials: k.a.i, dj-nova
        std::string h = Handle(r);
        if (r.Chance(0.5)) {
            std::string out;
            // Takes at most four letters and puts a dot before each but the first, so "kairen"
            // becomes "k.a.i.r".
            for (size_t i = 0; i < h.size() && i < 4; ++i) out += std::string(i ? "." : "") + h[i];
            return out;
        }
        return "dj-" + h;
    }
    if (style < 99) {  // long ones: TheMightyLittleOtter
        // The two adjectives are drawn independently and may be the same. Many of these names pass
        // 16 characters: "ThePurpleSneakyOtter" has 20, and main keeps a quarter of that length.
        std::string a = r.Pick(kAdjectives), b = r.Pick(kAdjectives), c = r.Pick(kAnimals);
        switch (r.Int(3)) {
            case 0:
                return "The" + a + b + c;
            case 1:
                return a + "_" + Lower(b) + "_" + Lower(c);
            default:
                return a + b + c + Number(r);
        }
    }
    // Player numbers from players who never changed their name.
    return "Player" + std::to_string(r.Range(100, 99999));
}

}  // namespace

// [SECTION] Entry --------------------------------------------------------------------------------

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_nicknames <output file>\n");
        return 2;
    }
    Rng rng(0x4E6F6F646C65ull);  // fixed seed: the same list every time

    // Every listed word must pass the politeness check, or the check would silently thin the lists.
    auto check = [](const auto& list, const char* what) {
        // The list arrives by reference and so remains an array; as a plain pointer it would have
        // no end for this loop to find.
        for (const char* w : list)
            if (!Polite(w)) {
                std::fprintf(stderr, "make_nicknames: %s word \"%s\" fails the politeness check\n", what, w);
                return false;
            }
        return true;
    };
    // Stops at the first bad word, before anything is drawn or the output file is opened.
    // Syllables, endings and faces are not tested here; they are judged as part of the finished
    // names.
    if (!check(kFirstNames, "name") || !check(kAdjectives, "adjective") || !check(kAnimals, "animal") ||
        !check(kNouns, "noun") || !check(kPhrases, "phrase") || !check(kCaps, "caps") ||
        !check(kPlaces, "place"))
        return 1;

    // Empty names, one in each of 28 equal stretches of the list and never near a stretch's ends, so no
    // two are adjacent.
    std::set<int> empty_at;
    double stretch = double(kNames) / kEmpty;
    for (int k = 0; k < kEmpty; ++k) {
        // A stretch is about 133.86 positions long: k = 0 gives 8 to 125 and k = 1 gives 141 to
        // 259. The ranges do not overlap, so the set ends up with exactly kEmpty positions, and
        // neither the first nor the last name is empty.
        int lo = int(k * stretch) + 8, hi = int((k + 1) * stretch) - 8;
        empty_at.insert(rng.Range(lo, hi));
    }

    std::vector<std::string> names;
    // Holds the accepted names, not the refused candidates. Comparison is by exact spelling, so
    // "Luna" and "luna" count as different.
    std::set<std::string> seen;
    std::vector<std::string> clans;
    while (int(names.size()) < kNames) {
        // The current size is the index of the next name. Empty entries are added here, ahead of
        // the filters, which are meant for real names.
        if (empty_at.count(int(names.size()))) {
            names.emplace_back();
            continue;
        }
        std::string n = MakeName(rng, clans);
        // Every refusal goes back to the loop head without adding anything, so the next candidate
        // competes for the same position.
        if (n.size() < 3 && !rng.Chance(0.3)) continue;  // a few very short names only
        // Up to 16 characters always pass, 17 to 24 pass a quarter of the time, and longer names
        // are dropped without a draw.
        if (n.size() > 16 && (n.size() > 24 || !rng.Chance(0.25))) continue;
        if (!Printable(n) || !Polite(n)) continue;
        if (seen.count(n) && !rng.Chance(0.04)) continue;  // repeats stay rare
        seen.insert(n);
        names.push_back(n);
    }

    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Written before every name but the first, which makes 3747 separators. An empty name
        // shows as two backticks in a row, so a reader must keep empty pieces when splitting.
        if (i) text += '`';
        text += names[i];
    }
    std::ofstream f(argv[1], std::ios::binary);
    f << text;
    // Also catches a file that could not be opened, since writing to such a stream leaves it in a
    // failed state.
    if (!f) {
        std::fprintf(stderr, "make_nicknames: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("make_nicknames: wrote %d names (%d empty) to %s\n", kNames, kEmpty, argv[1]);
    return 0;
}
